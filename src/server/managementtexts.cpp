/*
 * Turns a refused or failed pull or delete into one translated sentence for the user. Each
 * function tries its cases from the most specific to the most general and returns at the first
 * that fits, so the order of the tests decides the wording. Nothing is kept between calls.
 */
#include "managementtexts.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(const QString &model) {
    return u"“"_s + model + u"”"_s;
}

} // namespace

QString pullFailedText(const QString &model, std::optional<int> status,
                       const std::optional<QString> &reason) {
    // An absent reason and an empty one become the same here, so the tests below need only
    // isEmpty().
    const QString said = reason.value_or(QString());
    // The server's wording is matched by case-sensitive substring, whatever the status; a changed
    // wording falls through to the general texts below.
    if (said.contains(u"file does not exist"_s) || said.contains(u"not found"_s))
        return QCoreApplication::translate("ModelManager",
                                           "There is no model named %1 to pull. Check the name "
                                           "and its tag.")
            .arg(quoted(model));
    if (said.contains(u"invalid model name"_s) || said.contains(u"is invalid"_s))
        return QCoreApplication::translate("ModelManager",
                                           "%1 is not a valid model name. Names look like "
                                           "“llama3.2:3b” or “hf.co/user/repo”.")
            .arg(quoted(model));
    if (status && said.isEmpty())
        return QCoreApplication::translate("ModelManager",
                                           "The server refused to pull %1 (status %2).")
            .arg(quoted(model))
            .arg(*status);
    if (said.isEmpty())
        return QCoreApplication::translate("ModelManager", "Pulling %1 failed.").arg(quoted(model));
    // Both values go in with one arg() call, so a "%1" inside the server's text is not taken for a
    // placeholder.
    return QCoreApplication::translate("ModelManager", "Pulling %1 failed: %2")
        .arg(quoted(model), said);
}

QString deleteRefusedText(const QString &model, int status, const std::optional<QString> &reason) {
    // Tested before the reason, so a 404 gets this text even when the server sent its own.
    if (status == 404)
        return QCoreApplication::translate(
                   "ModelManager",
                   "The server has no model named %1: it may have been deleted already.")
            .arg(quoted(model));
    if (reason)
        return QCoreApplication::translate("ModelManager", "The server did not delete %1: %2")
            .arg(quoted(model), *reason);
    return QCoreApplication::translate("ModelManager", "The server did not delete %1 (status %2).")
        .arg(quoted(model))
        .arg(status);
}
