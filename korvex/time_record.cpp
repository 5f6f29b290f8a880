/*
 * Turns a TTimeRecord into a fixed little-endian byte image and back, and keeps that image in
 * Korvex.bin through a FileLayer. Writer and reader each walk the image with a cursor that only
 * moves forward, so the order of calls alone fixes every offset and must be the same in both
 * directions. Loading serializes the caller's record first, reads the file over that image and
 * decodes the result, falling back to the defaults when the file is missing or short. Saving hands
 * the image to ReplaceFileSafely and turns each failure into one message.
 */
#include "time_record.h"

#include <bit>
#include <string>

namespace korvex {
namespace {

// The fields ahead of the key statistics take 4 + 4 + 40 + 1 + 1 + 2 + 6 * 4 + 3 * 4 = 88 bytes.
constexpr std::size_t kKeyStatsOffset = 88;

class ImageWriter {
public:
    explicit ImageWriter(TimeRecordImage& image) : image_(image) {}
    void U32(std::uint32_t value)
    {
        // Lowest byte first by shifting, so the host's byte order plays no part: 0x01020304 is
        // stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) image_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void U8(std::uint8_t value) { image_[at_++] = value; }
    std::size_t at() const { return at_; }

private:
    TimeRecordImage& image_;
    std::size_t at_ = 0;
};

class ImageReader {
public:
    explicit ImageReader(const TimeRecordImage& image) : image_(image) {}
    std::uint32_t U32()
    {
        std::uint32_t value = 0;
        // Widening before the shift keeps the arithmetic unsigned; a bare byte would be promoted
        // to a signed int, and 0x80 << 24 would reach its sign bit.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(image_[at_++]) << (8 * i);
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::uint8_t U8() { return image_[at_++]; }
    std::size_t at() const { return at_; }

private:
    const TimeRecordImage& image_;
    std::size_t at_ = 0;
};

} // namespace

TimeRecordImage SerializeTimeRecord(const TTimeRecord& r)
{
    TimeRecordImage image{};
    ImageWriter w(image);
    w.I32(r.level);
    for (std::uint8_t b : r.reserved4) w.U8(b);
    for (Colour c : r.fingerColor) w.U32(c);
    w.U8(r.rows);
    w.U8(r.guide);
    for (std::uint8_t b : r.padding50) w.U8(b);
    w.I32(r.totalChars);
    w.I32(r.reserved56);
    w.I32(r.totalMisses);
    w.I32(r.textLength);
    w.I32(r.textWords);
    w.I32(r.runMisses);
    w.F32(r.fastestSpeed);
    w.F32(r.averageSpeed);
    w.F32(r.lastSpeed);
    for (const TKeyStat& s : r.keyStats) {
        w.I32(s.trials);
        w.I32(s.misses);
    }
    return image;
}

TTimeRecord DeserializeTimeRecord(const TimeRecordImage& image)
{
    TTimeRecord r;
    ImageReader in(image);
    // Same order and widths as in SerializeTimeRecord; a field moved in one function but not the
    // other shifts everything behind it.
    r.level = in.I32();
    for (std::uint8_t& b : r.reserved4) b = in.U8();
    for (Colour& c : r.fingerColor) c = in.U32();
    r.rows = in.U8();
    r.guide = in.U8();
    for (std::uint8_t& b : r.padding50) b = in.U8();
    r.totalChars = in.I32();
    r.reserved56 = in.I32();
    r.totalMisses = in.I32();
    r.textLength = in.I32();
    r.textWords = in.I32();
    r.runMisses = in.I32();
    r.fastestSpeed = in.F32();
    r.averageSpeed = in.F32();
    r.lastSpeed = in.F32();
    for (TKeyStat& s : r.keyStats) {
        s.trials = in.I32();
        s.misses = in.I32();
    }
    return r;
}

// 88 + 256 * 8 = 2136, so a changed record size or key offset stops the build unless the other
// follows.
static_assert(kKeyStatsOffset + 256 * 8 == kTimeRecordSize);

void InitTimeRecord(TTimeRecord& record)
{
    record.level = 0;
    record.fingerColor.fill(kDefaultFingerColour);
    record.rows = rowHome;
    record.guide = 0;
    ResetStatistics(record);
}

void ResetStatistics(TTimeRecord& record)
{
    record.totalMisses = 0;
    record.reserved56 = 0;
    record.totalChars = 0;
    record.runMisses = 0;
    record.textWords = 0;
    record.textLength = 0;
    record.averageSpeed = 0.0f;
    record.lastSpeed = 0.0f;
    record.fastestSpeed = 0.0f;
    record.keyStats.fill(TKeyStat{});
}

void LoadTimeRecord(TTimeRecord& record, FileLayer& files, Platform& platform)
{
    std::unique_ptr<File> file = files.OpenForRead(kTimeRecordFileName);
    if (!file) {
        InitTimeRecord(record);
        return;
    }
    // Read straight over the record's own image, so that a short file leaves the bytes it did
    // hold in place (the reserved ones survive the initialisation that follows).
    TimeRecordImage image = SerializeTimeRecord(record);
    // Asks for no more than the record's 2136 bytes, so a longer file counts as complete and its
    // tail is ignored.
    const std::size_t got = file->Read(image.data(), image.size());
    file.reset();
    // Decoding comes before the length check so that reserved4 and padding50 reach the record even
    // from a short file; InitTimeRecord then overwrites the other fields.
    record = DeserializeTimeRecord(image);
    if (got != kTimeRecordSize) {
        platform.ShowMessage("タイムレコードの形式が違います。\n初期化をします。");
        InitTimeRecord(record);
    }
}

void SaveTimeRecord(const TTimeRecord& record, FileLayer& files, Platform& platform)
{
    // Bytes after the record in a longer file are the learner's and stay.
    const TimeRecordImage image = SerializeTimeRecord(record);
    // The record is const here, so after a failed save the caller still holds its values and can
    // try again.
    switch (ReplaceFileSafely(files, kTimeRecordFileName, image.data(), image.size(), kTimeRecordSize)) {
    case ReplaceResult::Done: break;
    case ReplaceResult::CannotOpen: platform.ShowMessage("タイムレコードがオープンできませんでした。"); break;
    case ReplaceResult::CannotWrite: platform.ShowMessage("タイムレコードが出力できませんでした。"); break;
    case ReplaceResult::LeftoverInTheWay:
        platform.ShowMessage(std::string("タイムレコードを保存できませんでした。\n") + kTimeRecordFileName +
                             ".new という名前のフォルダか、消せないファイルがあります。");
        break;
    }
}

} // namespace korvex
