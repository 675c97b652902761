#!/usr/bin/env python3
"""Runs the benchmarks and writes docs/performance.md: each figure, its goal, the machine."""
import json
import os
import platform
import statistics
import subprocess
import sys
import time

BUILD = "build/bench"
PANEL = "build/app/saa1057-panel"
SENDER = "build/cli/saa1057-send"
QUIT_WHEN_SHOWN = f"{BUILD}/libquit_when_shown.so"
PAIRS = 41  # whole-process start-ups of each program of a comparison


def benchmark(program, env=None):
    out = subprocess.run([f"{BUILD}/{program}", "--benchmark_format=json"], check=True,
                         capture_output=True, text=True, env=env).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def start_up(command, env):
    """Wall time of one whole process, from start to exit, and its peak memory in KiB."""
    begin = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", *command], env=env,
                          capture_output=True, text=True)
    took = time.perf_counter() - begin
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {done.stderr}")
    return took, int(done.stderr.strip().splitlines()[-1])


def paired(program, yardstick, windows, env):
    """Runs the two in turns (A, B, A, B ...), so that each pair sees the same machine; the
    ratios of each pair's times and peak memories."""
    env = dict(env, LD_PRELOAD=os.path.abspath(QUIT_WHEN_SHOWN), SAA1057_BENCH_WINDOWS=str(windows))
    times, memories = [], []
    for _ in range(PAIRS):
        (a_time, a_memory), (b_time, b_memory) = start_up(program, env), start_up(yardstick, env)
        times.append((a_time, b_time))
        memories.append(a_memory / b_memory)
    return times, memories


def x_server():
    """An X server of our own (Xvfb, no window manager) and its display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                               "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        display = numbers.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return server, f":{display}"


def sweep_processes():
    """Wall time of the alignment sweep at D = 50 with no dwell, on the virtual chip: one
    saa1057-send for the whole sweep, and one process per frequency as a script's loop would run
    it; the median of a few runs of each, and the frames."""
    base = [SENDER, "--simulate", "--delay", "50"]
    ratios = range(8750, 10801, 10)

    def timed(commands):
        begin = time.perf_counter()
        for command in commands:
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        return time.perf_counter() - begin

    one = statistics.median(timed([base + ["--sweep", "87.5:108:0.1"]]) for _ in range(7))
    each = statistics.median(timed([base + ["--ratio", str(r)] for r in ratios]) for _ in range(3))
    return one, each, len(ratios)


def paired_times(times):
    """The medians of a pair's two times and of their ratios, as the page shows them."""
    ratios = [a / b for a, b in times]
    ratio = statistics.median(ratios)
    a = statistics.median(t for t, _ in times)
    b = statistics.median(t for _, t in times)
    return (f"{a * 1e3:.1f} ms against {b * 1e3:.1f} ms: {ratio:.2f} × ({min(ratios):.2f}–{max(ratios):.2f}) | "
            f"within 1.2 × | {verdict(ratio <= 1.2)} |")


def start_up_row(what, times, memories):
    return [f"| Start-up, {what} (median of {PAIRS} paired runs; min–max of the pair ratios) | {paired_times(times)}",
            f"| Peak memory of the same pairs | {statistics.median(memories):.2f} × "
            f"({min(memories):.2f}–{max(memories):.2f}) | within 1.2 × | {verdict(statistics.median(memories) <= 1.2)} |"]


def windows_rows():
    """The Windows window under Wine against a bare Win32 program with the same controls, and
    the sizes of the Windows programs, stripped (bench/windows/run_startup.sh)."""
    out = subprocess.run(["bench/windows/run_startup.sh", ".", "build/windows-bench", str(PAIRS)],
                         check=True, capture_output=True, text=True).stdout.splitlines()
    sizes = {line.split()[1]: int(line.split()[2]) for line in out if line.startswith("size ")}
    times = [tuple(float(ms) / 1e3 for ms in line.split()) for line in out if not line.startswith("size ")]
    return [f"| Start-up under Wine (Xvfb), `saa1057-panel.exe` on LPT1 through a port library that takes every "
            f"write, until its message loop waits for input, against a bare Win32 program with the same controls "
            f"(median of {PAIRS} paired runs; min–max of the pair ratios) | {paired_times(times)}",
            f"| Size, stripped, of the static `saa1057-panel.exe` and `saa1057-send.exe` (x86-64), against the "
            f"bare program | {sizes['saa1057-panel'] / 1024:.0f} KiB and {sizes['saa1057-send'] / 1024:.0f} KiB, "
            f"against {sizes['startup_bare'] / 1024:.0f} KiB | (for comparison) | |"]


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, Linux {platform.release()}"


def ns(seconds):
    return f"{seconds * 1e9:.1f} ns"


def us(seconds):
    return f"{seconds * 1e6:.0f} µs"


def verdict(ok):
    return "met" if ok else "**not met**"


def against_nominal(what, b):
    """A wait's row: its median, worst and best over the nominal length; never early."""
    ok = b["median_ratio"] <= 1.02 and b["best_ratio"] >= 1.0
    return (f"| {what}: median / worst / best | "
            f"{b['median_ratio']:.3f} / {b['worst_ratio']:.2f} / {b['best_ratio']:.3f} | "
            f"median ≤ 1.02, never below 1.00 | {verdict(ok)} |")


def main():
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    link = benchmark("link_bench")
    panel = benchmark("panel_bench", offscreen)

    rows = []
    for port in ("NullPort", "RecordingPort", "VirtualChip"):
        per_write = link[f"SendPerWrite<{port}>"]["time_per_write"]
        goal = "≤ 10 ns, under 1 % of a real port write (≈1 µs)" if port == "NullPort" else "(for comparison)"
        met = verdict(per_write <= 10e-9) if port == "NullPort" else ""
        rows.append(f"| Send's own cost per write, D = 0, over {port} | {ns(per_write)} | {goal} | {met} |")
    # The two ports over kernels that only count the calls: the port's own work per write.
    ppdev = link["SendPerWrite<PpdevOverStandIn>"]
    gpio = link["SendPerWrite<GpioOverStandIn>"]
    rows.append(f"| Send's own cost per write, D = 0, over the GPIO port against the parallel port, the kernel stood in for | "
                f"{ns(gpio['time_per_write'])} against {ns(ppdev['time_per_write'])} | (for comparison) | |")
    calls = gpio["system_calls_per_frame"]
    rows.append(f"| System calls of the GPIO port per frame of word A, the signal hold's aside ({gpio['writes_per_frame']:.0f} writes) | "
                f"{calls:.0f} | one per write | {verdict(calls == gpio['writes_per_frame'])} |")
    rows += [against_nominal(f"delay() at D = {d} over its nominal {link[f'DelayAgainstNominal/{d}']['nominal_seconds'] * 1e6:g} µs",
                             link[f"DelayAgainstNominal/{d}"]) for d in (50, 100, 1000)]
    hold = link["SignalHoldPerFrame"]
    hold_share = hold["hold_per_frame"] / hold["fastest_frame_seconds"]
    rows.append(f"| Holding SIGINT, SIGTERM, SIGHUP and SIGQUIT around one frame (ppdev and GPIO), over the fastest frame's bus time ({us(hold['fastest_frame_seconds'])}) | "
                f"{us(hold['hold_per_frame'])} = {hold_share:.3f} | under 0.05 | {verdict(hold_share < 0.05)} |")
    sweeps = benchmark("sweep_bench")
    rows += [against_nominal(f"A sweep's dwell of {dwell} ms, from the end of the frame to the next one, over its nominal",
                             sweeps[f"DwellAgainstNominal/{dwell}/iterations:{runs}"])
             for dwell, runs in ((10, 200), (50, 60), (200, 20))]
    swept = sweeps["SweepAgainstBusTime/real_time"]
    slower = swept["bus_frames_per_second"] / swept["frames_per_second"]
    rows.append(f"| A sweep with no dwell at D = 50 (87.5 to 108 MHz in 0.1 MHz steps, {swept['frames']:.0f} frames, a port that does nothing): frames per second against the bus time alone | "
                f"{swept['frames_per_second']:.0f} against {swept['bus_frames_per_second']:.0f}: {slower:.3f} × | within 1.05 × | {verdict(slower <= 1.05)} |")
    one, each, frames = sweep_processes()
    rows.append(f"| The same sweep with `saa1057-send --simulate`, one process for the whole sweep against one process per frequency (median of 7 and 3 runs) | "
                f"{frames / one:.0f} against {frames / each:.0f} frames per second: {each / one:.1f} × faster | (for comparison) | |")
    handler = panel["RatioChangeAgainstBusTime/0/real_time"]
    repaint = panel["RatioChangeAgainstBusTime/1/real_time"]
    bus = handler["bus_time_at_D100"]
    rows.append(f"| One ratio change, the window's handler (bus excluded) over the frame's bus time at D = 100 ({us(bus)}) | "
                f"{us(handler['work_per_change'])} = {handler['work_over_bus']:.3f} | under 0.1 | {verdict(handler['work_over_bus'] < 0.1)} |")
    bare = panel["BareWindowRepaint/real_time"]["real_time"] / 1e9  # reported in ns
    rows.append(f"| The same with the repaint of what changed (software rendering, after the frame is out) | "
                f"{us(repaint['work_per_change'])} = {repaint['work_over_bus']:.3f} | under 0.1 | {verdict(repaint['work_over_bus'] < 0.1)} |")
    rows.append(f"| Yardstick: a bare Qt window of the same size repainting the same four displays | {us(bare)} | | |")

    server, display = x_server()
    try:
        on_x = dict(os.environ, DISPLAY=display)
        on_x.pop("QT_QPA_PLATFORM", None)
        for where, env in (("offscreen", offscreen), ("on an X server", on_x)):
            simulated = paired([PANEL, "--simulate"], [f"{BUILD}/startup_bare", "two"], 2, env)
            rows += start_up_row(f"{where}, `saa1057-panel --simulate` (panel and bus monitor, the virtual "
                                 "chip) against a bare Qt program showing two windows with the same controls",
                                 *simulated)
            on_port = paired([f"{BUILD}/startup_panel"], [f"{BUILD}/startup_bare"], 1, env)
            rows += start_up_row(f"{where}, the panel on a port that takes every write against a bare Qt "
                                 "window with the same controls", *on_port)
    finally:
        server.terminate()
        server.wait()
    rows += windows_rows()

    text = "\n".join([
        "# Performance",
        "",
        f"Measured {time.strftime('%Y-%m-%d')} on {machine()}, by `scripts/benchmark.sh`",
        "(Google Benchmark for the first rows, whole-process timing and `/usr/bin/time` for the",
        "start-up). These are measurements: a figure off its goal never fails a build.",
        "",
        "| what | measured | goal | |",
        "|---|---|---|---|",
        *rows,
        "",
        "How to read them:",
        "",
        "- Send's cost is what the program adds to each port write; a real parallel-port write",
        "  costs about 1 µs on the ISA bus, so the bus speed, not the program, sets a frame's time.",
        "  Over GPIO each write is one SET_VALUES ioctl; the kernel's own share of it (not measured",
        "  here; more through a USB adapter than on a board's own lines) is left out, as the port's is above.",
        "- delay() waits on the monotonic clock; its worst case is the machine taking the core",
        "  away (other processes, interrupts). The best case shows it never ends early.",
        "- A sweep's dwell is a sleep on the monotonic clock from the end of the frame, as the",
        "  sweep marks it; a sleep wakes a little late, never early. The sweep without a dwell",
        "  is bound by the bus: its frames wait 11 × D rounds per write, and what is left is",
        "  delay()'s own lateness and the sweep's work between frames. A process per frequency",
        "  pays a program's start for every frame, and on a port also its opening and claim.",
        "- The window's work is measured on the offscreen platform with a port that does nothing",
        "  and no waits. The repaint runs after the handler has sent the frame, so it never",
        "  stretches a frame; it is software rendering here (no GPU), and most of it is Qt's own",
        "  cost of drawing and flushing the window, as the bare window's row shows.",
        "- Start-up is timed from outside, whole processes from start to exit, on the offscreen",
        "  platform and on an X server of its own (Xvfb, no window manager, software drawing), as a",
        "  desktop runs it. `saa1057-panel --simulate` is the shipped program as a user starts it; the",
        "  panel on a port is `startup_panel`, the start-up code of `--port` over a port that",
        "  takes every write. Each ends its event loop once its windows are exposed",
        "  (`bench/quit_when_shown.cpp`, preloaded into both sides alike). The bare programs have",
        "  the same controls at the same places, built without our tables, fonts or link; the",
        "  second bare window has the bus monitor's labels over an empty area of its traces' size.",
        "  The runs alternate, A, B, A, B, and each ratio is taken within its pair.",
        "- The machine is shared, so single pairs spread widely; the median of the pair ratios",
        "  is the figure. Counted in instructions (callgrind), which no neighbour disturbs, the",
        "  panel's own start-up work goes to the fonts the window names (four more than the bare",
        "  window's one) and, with `--simulate`, to the monitor's traces and its own fonts (the",
        "  fixed one, a small one for the bit numbers). Twelve selectable labels in the monitor",
        "  each kept a text document (7 % of start-up); now only its two words are selectable.",
        "- The Windows window is timed inside Wine by `bench/windows/startup_launcher.cpp`: from",
        "  CreateProcess until the program's first message loop waits for input (WaitForInputIdle),",
        "  then its windows are closed; the bare program (`bench/windows/startup_bare.cpp`) makes the",
        "  same controls at the same places with the system's font, no tables, no port. Wine's own",
        "  start of a process is most of both figures. Of the Windows window's extra time, about half",
        "  is its fonts (MS Sans Serif at two sizes, Terminal and System bold, each made once, against",
        "  the bare program's none); with them left out the median ratio was 1.11 in a run of 21 pairs.",
        "  Both programs are linked statically (the C++ runtime inside), so the sizes are the whole of",
        "  what is installed beside the port library.",
        "",
    ])
    with open("docs/performance.md", "w") as out:
        out.write(text)
    print(text)


if __name__ == "__main__":
    main()
