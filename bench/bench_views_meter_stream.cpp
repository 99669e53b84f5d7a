// GUI-thread time per monitor meter line in the meter section: a worker thread plays the device task,
// storing a line in which all 36 values change and telling the section, 50 lines a second for 10 s. Each
// line's work on the GUI thread (the queued update and the repaint of the changed bars) is timed; the
// counters also give the most calls that were ever waiting in the queue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "MeterSection.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

using Clock = std::chrono::steady_clock;

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication instance(argc, argv);
    return instance;
}

// Times the GUI-thread half of every update, repaint included, and counts the calls queued meanwhile.
class TimedSection : public MeterSection
{
public:
    TimedSection(VeskMemAPI* api)
        : MeterSection(nullptr, nullptr, api, api)
    {
        connect(
            this, &MeterSection::_updateMeter, this, [this] { ++queued; }, Qt::DirectConnection);
    }
    void updateMeter() override
    {
        if (QThread::currentThread() != thread()) {
            MeterSection::updateMeter();
            maxPending = std::max(maxPending.load(), queued.load() - handled.load());
            return;
        }
        const auto start = Clock::now();
        MeterSection::updateMeter();
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++handled;
    }

    std::vector<double> times;
    std::atomic<int> queued{0};
    std::atomic<int> handled{0};
    std::atomic<int> maxPending{0};
};

void BM_MeterLinesFromTheDeviceTask(benchmark::State& state)
{
    app();
    constexpr int kRate = 50;
    constexpr int kSeconds = 10;
    for (auto _ : state) {
        VeskMemAPI api;
        RecordingDeviceModel model;
        api.connectDeviceModel(&model);
        auto section = std::make_unique<TimedSection>(&api);
        section->show();
        QCoreApplication::processEvents();

        QEventLoop loop;
        std::thread task([&] {
            auto due = Clock::now();
            for (int line = 0; line < kRate * kSeconds; ++line) {
                RecordingDeviceModel::Answers answers = model.answers();
                answers.monitorMeter.clear();
                for (int i = 0; i < MeterSection::kMeters; ++i) {
                    // Every value differs from the previous line's, across the whole drawn range.
                    answers.monitorMeter.push_back(40 + (line * 7 + i * 13) % 88);
                }
                model.setAnswers(answers);
                section->updateMeter();
                due += std::chrono::milliseconds(1000 / kRate);
                std::this_thread::sleep_until(due);
            }
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        loop.exec();
        task.join();
        QCoreApplication::processEvents();

        const std::vector<double>& t = section->times;
        double sum = 0;
        for (double v : t) {
            sum += v;
        }
        state.counters["lines"] = kRate * kSeconds;
        state.counters["gui_calls"] = double(t.size());
        state.counters["mean_ms"] = t.empty() ? 0 : sum / double(t.size());
        state.counters["max_ms"] = t.empty() ? 0 : *std::max_element(t.begin(), t.end());
        state.counters["max_pending"] = section->maxPending.load();
        section.reset();
        api.disconnectDeviceModel();
    }
}
BENCHMARK(BM_MeterLinesFromTheDeviceTask)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
