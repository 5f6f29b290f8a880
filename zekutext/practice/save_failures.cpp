#include "practice/save_failures.h"

#include "practice/file_layer.h"
#include "practice/record_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zekutext {
namespace {

// The reasons a learner can act on; anything else is named by its number.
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
    default: return nullptr;
    }
}

} // namespace

std::string FailureMessage(const FileFailure& failure)
{
    const bool records = failure.fileName == kRecordFileName;
    char text[512];
    std::snprintf(text, sizeof text,
                  records ? "記録ファイル %s に保存できませんでした。\n" : "%s に書き込めませんでした。\n",
                  failure.fileName.c_str());
    std::string message = text;
    if (const char* reason = ReasonOf(failure.error))
        message += reason;
    else {
        std::snprintf(text, sizeof text, "エラー番号 %d", failure.error);
        message += text;
    }
    return message;
}

} // namespace zekutext
