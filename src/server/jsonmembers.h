#pragma once

#include <rapidjson/document.h>

#include <cstring>

// The last member of that name, as a JSON reader that keeps the last of repeated keys sees it;
// null when there is none.
inline const rapidjson::Value *lastMember(const rapidjson::Value &object, const char *name) {
    const rapidjson::Value *found = nullptr;
    const size_t length = std::strlen(name);
    for (auto m = object.MemberBegin(), end = object.MemberEnd(); m < end; ++m) {
        if (m->name.GetStringLength() == length &&
            std::memcmp(m->name.GetString(), name, length) == 0)
            found = &m->value;
    }
    return found;
}
