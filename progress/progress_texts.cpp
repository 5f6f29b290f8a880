#include "progress_texts.h"

#include "chart_ticks.h"

#include <QLocale>

namespace progress {

namespace {

// A space would vanish in the sentence.
QString Shown(const std::string& key)
{
    if (key == " ") return QStringLiteral("スペース");
    return QString::fromStdString(key);
}

} // namespace

QString ConfusionText(const history::Confusion& confusion)
{
    return QStringLiteral("「%1」を押すところで「%2」: %3 回")
        .arg(Shown(confusion.expected), Shown(confusion.typed))
        .arg(confusion.count);
}

QString TotalsText(const history::Totals& totals)
{
    // Under an hour the seconds count too: a few short runs are not "0分".
    const QString time = DurationText(totals.seconds);
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 回 ・ 練習時間 %2 ・ %3 文字")
        .arg(english.toString(totals.runs), time, english.toString(static_cast<qlonglong>(totals.characters)));
}

QString SpeedUnit(history::Program program)
{
    return program == history::Program::Korvex ? QStringLiteral("文字/秒") : QStringLiteral("文字/分");
}

} // namespace progress
