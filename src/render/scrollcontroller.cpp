#include "scrollcontroller.h"

#include "chatscreenstate.h"

#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

void ScrollController::setView(QQuickItem *view) {
    if (_view == view)
        return;
    _view = view;
    Q_EMIT viewChanged();
}

void ScrollController::scrollToEndAfterNextFrame() {
    QQuickWindow *window = _view ? _view->window() : nullptr;
    if (!window)
        return;
    connect(window, &QQuickWindow::frameSwapped, this, &ScrollController::animateToEnd,
            Qt::SingleShotConnection);
    window->update();
}

void ScrollController::animateToEnd() {
    if (!_view)
        return;
    const qreal originY = _view->property("originY").toReal();
    const qreal contentHeight = _view->property("contentHeight").toReal();
    const qreal end = std::max(originY, originY + contentHeight - _view->height());
    if (_animation)
        _animation->stop();
    else
        _animation = new QPropertyAnimation(_view, "contentY", this);
    _animation->setDuration(300);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    _animation->setStartValue(_view->property("contentY"));
    _animation->setEndValue(end);
    _animation->start();
}

void ChatScreenState::_scrollToBottom() {
    _scrollController->scrollToEndAfterNextFrame();
}
