#include "managementtexts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString quoted(const QString &model) {
    return u"“"_s + model + u"”"_s;
}

} // namespace

QString pullFailedText(const QString &model, std::optional<int> status,
                       const std::optional<QString> &reason) {
    const QString said = reason.value_or(QString());
    if (said.contains(u"file does not exist"_s) || said.contains(u"not found"_s))
        return u"There is no model named %1 to pull. Check the name and its tag."_s.arg(
            quoted(model));
    if (said.contains(u"invalid model name"_s) || said.contains(u"is invalid"_s))
        return u"%1 is not a valid model name. Names look like “llama3.2:3b” or “hf.co/user/repo”."_s
            .arg(quoted(model));
    if (status && said.isEmpty())
        return u"The server refused to pull %1 (status %2)."_s.arg(quoted(model)).arg(*status);
    if (said.isEmpty())
        return u"Pulling %1 failed."_s.arg(quoted(model));
    return u"Pulling %1 failed: %2"_s.arg(quoted(model), said);
}

QString deleteRefusedText(const QString &model, int status, const std::optional<QString> &reason) {
    if (status == 404)
        return u"The server has no model named %1: it may have been deleted already."_s.arg(
            quoted(model));
    if (reason)
        return u"The server did not delete %1: %2"_s.arg(quoted(model), *reason);
    return u"The server did not delete %1 (status %2)."_s.arg(quoted(model)).arg(status);
}
