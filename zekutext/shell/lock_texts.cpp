/*
 * Supplies the in-use notice as bytes that ShowFolderInUse decodes with FromSjis.
 */
#include "lock_texts.h"

namespace zekutext {

const char kFolderInUseText[] = "このフォルダではゼクTEXTがすでに起動しています。";

} // namespace zekutext
