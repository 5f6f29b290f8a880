/*
 * Turns a failed write into the message the learner reads: a first line naming the file, then the
 * reason. The reason is sought from the most specific to the most general: a leftover of an
 * earlier save, fixed words for a known error, and last the bare number with the system's own text
 * where there is one.
 */
#include "practice/save_failures.h"

#include "practice/file_layer.h"
#include "practice/record_files.h"
#include "practice/text_encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zekutext {
namespace {

// What the learner reads for each error the file layer can meet.
const char* ReasonOf(int error)
{
    switch (error) {
    case kNotARegularFile: return "同じ名前でファイルでないもの（フォルダなど）があります。";
    case ENOSPC:
    case EDQUOT: return "ディスクの空きがありません。";
    case EACCES:
    case EPERM: return "書き込みが許可されていません。";
    case EROFS: return "書き込みのできないディスクです。";
    case EIO: return "ディスクの読み書きでエラーが起きました。";
    case ENOENT:
    case ENOTDIR: return "フォルダがありません。";
    case EISDIR: return "同じ名前のフォルダがあります。";
    case EEXIST: return "同じ名前のものがすでにあります。";
    case ENOTEMPTY: return "同じ名前の、中身のあるフォルダがあります。";
    case ENAMETOOLONG: return "フォルダやファイルの名前が長すぎます。";
    case ELOOP: return "シンボリックリンクがたどりきれません（多すぎるか、輪になっています）。";
    case EMLINK: return "フォルダに作れるものの数が限度に達しています。";
    case ETXTBSY: return "ファイルが実行中のプログラムに使われています。";
    case EBUSY: return "ファイルかフォルダがほかで使用中です。";
    case EFBIG:
    case EOVERFLOW: return "ファイルが大きすぎます。";
    case ENFILE:
    case EMFILE: return "開いているファイルが多すぎます。ほかのプログラムを終えてからお試しください。";
    case ENOMEM: return "メモリが足りません。";
    case EINTR: return "書き込みが途中で中断されました。";
    case EAGAIN: return "ファイルがほかで使用中です。しばらくしてからお試しください。";
    case EXDEV: return "新しいファイルと記録が別のディスクに分かれています。";
    case ENXIO:
    case ENODEV: return "ディスクや装置が見つかりません。";
    case ESTALE: return "ネットワーク上のファイルが見えなくなりました。";
    case EINVAL:
    case ENOTSUP:
    case ENOSYS: return "このディスクではこの書き込みができません。";
    case EFAULT:
    case EBADF: return "プログラムの中で誤りが起きました。";
    // Null tells Reason to fall back on the error number.
    default: return nullptr;
    }
}

// The system's own words for an error, in the language of the learner's locale, as Shift-JIS.
std::string SystemText(int error)
{
    const char* text = std::strerror(error);
    // The stream is opened for reading only, so the cast never leads to a write into strerror's
    // text.
    FilePtr utf8(fmemopen(const_cast<char*>(text), std::strlen(text), "r"));
    if (!utf8) return {};
    FilePtr sjis = ReadUtf8AsShiftJis(std::move(utf8));
    std::string converted;
    char buffer[256];
    // If the conversion gave no stream the loop does not run, and the empty result makes Reason
    // show the number alone.
    for (std::size_t got; sjis && (got = std::fread(buffer, 1, sizeof buffer, sjis.get())) > 0;)
        converted.append(buffer, got);
    return converted;
}

std::string Reason(const FileFailure& failure)
{
    char text[512];
    // Both leftover cases name the new file's name rather than the file's own, as that is what the
    // learner has to look for.
    const std::string leftover = NewFileName(failure.fileName);
    switch (failure.error) {
    case kLeftoverFolder:
        std::snprintf(text, sizeof text, "%s という名前のフォルダがあるため保存できません。", leftover.c_str());
        return text;
    case kLeftoverNotRemovable:
        std::snprintf(text, sizeof text, "前の保存の残り %s を消せないため保存できません。", leftover.c_str());
        return text;
    }
    if (const char* reason = ReasonOf(failure.error)) return reason;
    // Only a positive code is an errno value strerror can explain. EPIPE, for example, has no
    // fixed words above, so on Linux it reads as number 32 with the system's text in brackets.
    const std::string system = failure.error > 0 ? SystemText(failure.error) : std::string();
    if (system.empty())
        std::snprintf(text, sizeof text, "エラー番号 %d", failure.error);
    else
        std::snprintf(text, sizeof text, "エラー番号 %d（%s）", failure.error, system.c_str());
    return text;
}

} // namespace

std::string FailureMessage(const FileFailure& failure)
{
    const bool records = failure.fileName == kRecordFileName;
    char text[512];
    // Either format takes just the file name and ends in a line break, which puts the reason on a
    // line of its own.
    std::snprintf(text, sizeof text,
                  records ? "記録ファイル %s に保存できませんでした。\n" : "%s に書き込めませんでした。\n",
                  failure.fileName.c_str());
    return text + Reason(failure);
}

} // namespace zekutext
