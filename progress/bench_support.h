#pragma once
// What the progress windows' benchmarks share: the clock, medians, a wait for a widget's first
// paint and the floor they are measured against, an empty window of the same size.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace progress::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The memory the process holds now (its resident set), in megabytes.
inline double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Each measurement's median over its rounds by name ("open/20000"), for the ratios printed at the end.
inline std::map<std::string, double>& Medians()
{
    static std::map<std::string, double> medians;
    return medians;
}

// Prints `name`'s median against `floor`'s, when both were measured.
inline void PrintRatio(const std::string& name, const std::string& floor, const char* against)
{
    const auto measured = Medians().find(name), base = Medians().find(floor);
    if (measured == Medians().end() || base == Medians().end() || base->second <= 0) return;
    std::printf("  %-28s %8.2f ms %7.2f x %s\n", name.c_str(), measured->second * 1000, measured->second / base->second,
                against);
}

// Notes which of the watched widgets have been painted since the last Reset.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::vector<QWidget*> widgets) : widgets_(std::move(widgets))
    {
        for (QWidget* widget : widgets_) widget->installEventFilter(this);
    }
    void Reset() { painted_.clear(); }
    bool AllPainted() const { return painted_.size() == widgets_.size(); }

    // Delivers events until every watched widget has painted (or a generous deadline has passed).
    void WaitForPaint()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!AllPainted() && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the widget paints: it counts once the loop returns.
        if (event->type() == QEvent::Paint) painted_.insert(watched);
        return false;
    }

private:
    std::vector<QWidget*> widgets_;
    std::set<QObject*> painted_;
};

// The floor: an empty window of the given size, shown until painted; in seconds.
inline double OpenEmptyWindow(QSize size)
{
    const auto start = Clock::now();
    QWidget window;
    window.resize(size);
    PaintWatch watch({&window});
    window.show();
    watch.WaitForPaint();
    return Seconds(start);
}

} // namespace progress::bench
