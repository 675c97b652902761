#pragma once
// The window on the server: one Form1Model over the one port, the face it talks to, the pages
// that watch it and the one of them that holds control. Every change the model makes is one new
// state, which every open page gets; every notification from a page goes to the model, one at
// a time, each handled to its end (so a frame on the wire always finishes).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "form1_model.hpp"
#include "gate.hpp"
#include "operator_script.hpp"
#include "virtual_chip.hpp"

namespace web {

// The most pages open at once: each holds a connection and a thread of the server.
inline constexpr std::size_t kPageLimit = 32;

class Bench : private window::Face, private window::SweepFace {
public:
    // chip: the virtual chip behind `port`, for the page's bus monitor; none for a real port.
    Bench(saa1057::PortAccess& port, std::string footer, saa1057::VirtualChip* chip = nullptr,
          saa1057::Spinner& spinner = saa1057::busyWait());
    ~Bench() override;
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // The load sequence: word A for 108 MHz. Throws PortError when the port cannot be had.
    void load();

    // A page's event stream opens: its number, or none when kPageLimit are open.
    std::optional<int> openPage();
    // It went away: control it held is free again, a sweep it ran stops after the frame on the
    // wire, a dialog it was shown counts as closed.
    void closePage(int page);

    // A notification from `page` (a body of readNotification's form): the answer the page gets.
    // Refused, with nothing sent: a page that is not open, one without control while another
    // holds it, a notification that is none.
    Response notify(int page, std::string_view body);

    // The state once its number passes `seen`, or nothing after `wait`; the stream's first
    // state follows at once (seen 0).
    std::optional<std::pair<std::uint64_t, std::string>> stateAfter(std::uint64_t seen,
                                                                     std::chrono::milliseconds wait);
    std::string state();

    // No more frames: a sweep stops after the frame on the wire, and its timer ends.
    void stop();

private:
    // Face
    void showText(window::Control control, std::string_view text) override;
    void showValue(window::Control bar, std::int32_t value) override;
    void showFooter(const window::Footer& footer) override;
    void letGo(window::Control bar) override;
    void showDialogLater(std::string_view message) override;
    std::string decimalSeparator() const override;
    // SweepFace
    void wakeAt(saa1057::SweepClock::time_point due) override;
    void cancelWake() override;
    void showSweep(std::string_view line, bool running) override;

    std::string act(const window::Action& action);
    void changeBar(window::Control bar, std::int32_t value);
    void sweepTimer();
    void publish();
    std::string stateText() const;
    std::string monitorText() const;

    std::mutex mutex_;  // everything below, and the port
    std::condition_variable changed_;
    window::Form1Model model_;
    saa1057::VirtualChip* chip_;
    std::map<window::Control, int> selected_;  // each list's selected position, -1 for none
    std::map<window::Control, std::uint64_t> shownAnew_;  // each box: the times its text was shown
    std::map<int, bool> pages_;
    int nextPage_ = 1;
    int holder_ = 0;  // the page with control, 0 for none
    std::optional<std::string> dialog_;
    std::string sweepLine_;
    bool sweepRunning_ = false;
    std::uint64_t sequence_ = 1;
    std::string stateText_;
    // The sweep's timer: its thread waits for the next frame's time.
    std::optional<saa1057::SweepClock::time_point> due_;
    std::uint64_t wakeNumber_ = 0;
    bool ending_ = false;
    std::condition_variable timerChanged_;
    std::thread timer_;
};

}  // namespace web
