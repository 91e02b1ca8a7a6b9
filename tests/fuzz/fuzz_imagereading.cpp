// Bytes read as a picture: decoded by Qt's readers (PNG, JPEG, WebP, GIF, BMP and whatever else
// a header claims), scaled down and encoded again. Properties: never a crash or a hang; a
// picture that comes out is one the readers decode again, of the size it says, no longer than
// the limit on either side, of the type it says, with a thumbnail within its own limit; a picture
// that does not says why.
#include "filereading.h"
#include "fuzzcheck.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

QImage decoded(const QByteArray &bytes, const char *format) {
    QImage image;
    image.loadFromData(bytes, format);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    // Small limits keep each input quick; the paths are the same as with the real ones.
    FileReadingLimits limits;
    limits.imagePixels = 4'000'000;
    limits.imageSide = 300;
    limits.thumbnailSide = 32;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const FileReading read = readImage(buffer, limits);
    if (read.kind == FileReading::Kind::Unusable) {
        FUZZ_CHECK(!read.problem.isEmpty());
        FUZZ_CHECK(read.image.isEmpty());
        return 0;
    }
    FUZZ_CHECK(read.kind == FileReading::Kind::Image);
    FUZZ_CHECK(read.problem.isEmpty());
    FUZZ_CHECK(read.imageType == QStringLiteral("image/png") ||
               read.imageType == QStringLiteral("image/jpeg"));
    const bool png = read.imageType == QStringLiteral("image/png");
    const QImage sent = decoded(read.image, png ? "png" : "jpeg");
    FUZZ_CHECK(!sent.isNull());
    FUZZ_CHECK(sent.size() == read.imageSize);
    FUZZ_CHECK(sent.width() <= limits.imageSide && sent.height() <= limits.imageSide);
    const QImage thumbnail = decoded(read.thumbnail, "png");
    FUZZ_CHECK(!thumbnail.isNull());
    FUZZ_CHECK(thumbnail.width() <= limits.thumbnailSide &&
               thumbnail.height() <= limits.thumbnailSide);
    return 0;
}
