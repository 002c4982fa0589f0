// The tab bar with 64 open windows, too many to fit: the layout of one
// paint, and a whole paint of the strip offscreen (what every mouse move
// costs while the tabs overflow).
#include "controls/tabbar/TldrTabControl.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

using namespace ledra::controls;

namespace {

QStringList captions()
{
    QStringList out;
    for (int i = 0; i < 64; ++i)
        out.append(QStringLiteral("销售出库单%1").arg(i));
    return out;
}

void BM_LayoutOf64Tabs(benchmark::State& state)
{
    TabStripModel m;
    m.setTabs(captions());
    const auto width = [](const QString& s) { return int(s.size()) * 12; };
    int i = 0;
    for (auto _ : state) {
        m.setTabIndex(i++ % 64);
        benchmark::DoNotOptimize(m.layout(1024, width, QPoint(1000, 9)));
    }
}

void BM_PaintOf64Tabs(benchmark::State& state)
{
    TldrTabControl bar;
    bar.resize(1024, 21);
    bar.setTabs(captions());
    bar.setTabIndex(40);
    QImage target(1024, 21, QImage::Format_RGB32);
    for (auto _ : state) {
        bar.strip()->render(&target);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_LayoutOf64Tabs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOf64Tabs)->Unit(benchmark::kMicrosecond);
