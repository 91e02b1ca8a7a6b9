// The question being written, the edit of an earlier one, and sending.
#include "composer.h"

#include "attachmentlist.h"
#include "attachments.h"
#include "conversationlist.h"
#include "generation.h"
#include "modelcatalogue.h"
#include "settings.h"
#include "statestore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

Composer::Composer(ConversationList *conversations, Generation *generation, StateStore *store,
                   Settings *settings, QObject *parent, ModelCatalogue *models)
    : QObject(parent)
    , _conversations(conversations)
    , _generation(generation)
    , _store(store)
    , _settings(settings)
    , _models(models)
    , _attachments(new AttachmentList(this)) {
    // The send control follows the text, the reply under way and the restore.
    connect(this, &Composer::textChanged, this, &Composer::updateCanSend);
    connect(_generation, &Generation::isGeneratingChanged, this, &Composer::updateCanSend);
    connect(_store, &StateStore::restoringChanged, this, &Composer::updateCanSend);
    // Files still being read, or that cannot be sent, hold the question.
    connect(_attachments, &AttachmentList::holdReasonChanged, this, &Composer::updateCanSend);
    // Pictures wait for a model that sees them.
    connect(_attachments, &AttachmentList::holdReasonChanged, this, &Composer::updateImageHold);
    if (_models) {
        connect(_models, &ModelCatalogue::selectedModelChanged, this, &Composer::updateImageHold);
        connect(_models, &ModelCatalogue::selectedFactsChanged, this, &Composer::updateImageHold);
    }
    connect(_attachments, &AttachmentList::pathsChanged, this, &Composer::attachedFilesChanged);
    _attachments->setSending(_settings->attachmentsSent());
    connect(_settings, &Settings::attachmentsSentChanged, this,
            [this] { _attachments->setSending(_settings->attachmentsSent()); });
    connect(_conversations, &ConversationList::messagesChanged, this,
            &Composer::followConversation);
    connect(_conversations, &ConversationList::activeSessionIdChanged, this,
            &Composer::followConversation);
    // Emptying the prompt leaves edit mode.
    connect(this, &Composer::textChanged, this, [this] {
        if (_edit && _text.trimmed().isEmpty())
            endEdit(false);
    });
}

void Composer::setText(const QString &text) {
    if (_text == text)
        return;
    _text = text;
    Q_EMIT textChanged();
}

void Composer::setInternetEnabled(bool enabled) {
    if (_internetEnabled == enabled)
        return;
    _internetEnabled = enabled;
    _generation->setSearchesWeb(enabled);
    Q_EMIT internetEnabledChanged();
}

void Composer::updateImageHold() {
    QString hold;
    bool anyway = false;
    if (_models && _models->hasSelectedModel() && _attachments->holdsImages() &&
        !_models->selectedCanSee()) {
        hold = tr("%1 cannot read images. Choose a model marked as seeing images, or remove the "
                  "image.")
                   .arg(_models->selectedModel());
        // Without its list of capabilities the server has said nothing either way.
        anyway = !_models->selectedCapabilitiesKnown();
    }
    if (hold == _imageHold && anyway == _canSendAnyway)
        return;
    _imageHold = hold;
    _canSendAnyway = anyway;
    Q_EMIT imageHoldChanged();
    updateCanSend();
}

void Composer::updateCanSend() {
    const bool now = !_store->restoring() && !_generation->isGenerating() &&
                     !_text.trimmed().isEmpty() && _attachments->holdReason().isEmpty() &&
                     _imageHold.isEmpty();
    if (now == _canSend)
        return;
    _canSend = now;
    Q_EMIT canSendChanged();
}

void Composer::send() {
    sendHeld(false);
}

void Composer::sendAnyway() {
    if (_canSendAnyway)
        sendHeld(true);
}

void Composer::sendHeld(bool anyway) {
    const QString question = _text.trimmed();
    if (question.isEmpty() || !_generation->canAsk() || !_attachments->holdReason().isEmpty() ||
        (!_imageHold.isEmpty() && !anyway))
        return;
    _conversations->ensureSession();
    // An edited question replaces its message and every message after it.
    const std::optional<int> replacing = takeEditForSend();
    // Files shown only are not touched; files sent go with this one question.
    _generation->ask(question, replacing, _attachments->files());
    if (_attachments->sending() && _attachments->rowCount() > 0)
        _attachments->replace({});
    setText(QString());
    Q_EMIT promptFocusWanted();
}

void Composer::followConversation() {
    // An edit belongs to one message of one conversation: gone or left, the edit ends.
    if (_edit && !editStillHolds())
        endEdit(true);
    const std::optional<QString> active = _conversations->hasActiveSession()
                                              ? std::optional(_conversations->activeSessionId())
                                              : std::nullopt;
    if (active != _shownSessionId) {
        const bool opened = _shownSessionId.has_value() && active.has_value();
        _shownSessionId = active;
        if (opened)
            Q_EMIT promptFocusWanted();
    }
}

bool Composer::leaveEditOrStop() {
    if (_edit) {
        cancelEdit();
        return true;
    }
    if (_generation->isGenerating()) {
        _generation->stop();
        return true;
    }
    return false;
}

void Composer::beginEdit(int index) {
    const QList<ChatMessage> &messages = _conversations->messages();
    if (_generation->isGenerating() || !_conversations->hasActiveSession() || index < 0 ||
        index >= messages.size() || !messages.at(index).isUser)
        return;
    // Moving from one edit to another keeps the draft of before the first.
    QString draft = _edit ? _edit->draft : _text;
    _edit = MessageEdit{_conversations->activeSessionId(), messages.at(index).id, index,
                        std::move(draft)};
    setText(messages.at(index).content);
    Q_EMIT editingIndexChanged();
    Q_EMIT promptFocusWanted();
}

QStringList Composer::editingFiles() const {
    QStringList names;
    if (!editStillHolds())
        return names;
    for (const MessageFile &file : _conversations->messages().at(_edit->index).files)
        names.append(file.name);
    return names;
}

void Composer::cancelEdit() {
    endEdit(true);
}

bool Composer::editStillHolds() const {
    const QList<ChatMessage> &messages = _conversations->messages();
    return _edit && _conversations->hasActiveSession() &&
           _conversations->activeSessionId() == _edit->sessionId &&
           _edit->index < messages.size() && messages.at(_edit->index).isUser &&
           messages.at(_edit->index).id == _edit->messageId;
}

void Composer::endEdit(bool restoreDraft) {
    if (!_edit)
        return;
    const QString draft = std::exchange(_edit, std::nullopt)->draft;
    if (restoreDraft)
        setText(draft);
    Q_EMIT editingIndexChanged();
}

std::optional<int> Composer::takeEditForSend() {
    if (!_edit)
        return std::nullopt;
    const std::optional<int> index =
        editStillHolds() ? std::optional<int>(_edit->index) : std::nullopt;
    endEdit(false);
    return index;
}

void Composer::pickFiles() {
    Q_EMIT filePickRequested();
}

QStringList Composer::attachedFiles() const {
    return _attachments->paths();
}

void Composer::takePickedFiles(const QList<QUrl> &files) {
    // A completed pick replaces the list; the files are read only when they are sent.
    _attachments->replace(pickedPaths(files));
}

void Composer::removeAttachedFile(int index) {
    _attachments->remove(index);
}

void Composer::addDroppedFiles(const QList<QUrl> &files) {
    _attachments->add(pickedPaths(files));
}

bool Composer::pastePicture() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || (data->hasText() && !data->text().isEmpty()))
        return false;
    // The bytes as the clipboard has them, decoded on a worker; a picture only another program
    // can hand over as an image is converted here.
    const QString name = u"Pasted image.png"_s;
    if (data->hasFormat(u"image/png"_s)) {
        _attachments->addPicture(name, data->data(u"image/png"_s));
        return true;
    }
    if (!data->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    _attachments->addPicture(name, {}, image);
    return true;
}
