#pragma once

#include "chatrecords.h"

#include <QList>
#include <QStringView>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>

// A question's files in its saved message, as the member
//
//     "files":[{"name":"notes.txt","type":"text/plain","size":1234,"sha256":"<64 hex>"},…]
//
// after every other member of the message, and only in a message that has files: any other
// message keeps the bytes it always had.

// Whether `text` is a SHA-256 as kept files are named: 64 lowercase hex digits. Nothing else is
// ever taken as the name of a kept file.
bool isSha256Hex(QStringView text);

void writeMessageFiles(rapidjson::Writer<rapidjson::StringBuffer> &w,
                       const QList<MessageFile> &files);

// The files of a "files" member's value; none when it is not of the form written (an array of
// objects, each with a string "name" and "type", a count "size" and a "sha256" of isSha256Hex):
// such a member is passed over whole and its message reads without files. Other members of a
// file are ignored; a member named twice counts by its first value.
std::optional<QList<MessageFile>> messageFilesFromJson(const rapidjson::Value &value);
