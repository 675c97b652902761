#!/usr/bin/env python3
"""Runs the benchmarks and writes docs/performance.md: each figure, its goal, the machine."""
import glob
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = "build/bench"
PANEL = "build/app/saa1057-panel"
SENDER = "build/cli/saa1057-send"
QUIT_WHEN_SHOWN = f"{BUILD}/libquit_when_shown.so"
PAIRS = 41  # whole-process start-ups of each program of a comparison
CHANGES = 100  # ratio changes counted under callgrind
# The start-up's phases as callgrind counts them, by the functions whose inclusive cost they are;
# "building" is the rest of main. The same for both sides of a pair.
PHASES = [
    ("making QApplication", ["QApplication::QApplication(int&, char**, int)"]),
    ("the window icon", ["QGuiApplication::setWindowIcon(QIcon const&)", "app::windowIcon()"]),
    ("showing the windows", ["QWidget::setVisible(bool)"]),
    ("the event loop until the windows are exposed", ["QCoreApplication::exec()"]),
]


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


def inclusive_costs(profile):
    """The program's total and each function's inclusive instruction count, from a callgrind file."""
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
                         check=True, capture_output=True, text=True).stdout
    total, costs = 0, {}
    for line in out.splitlines():
        found = re.match(r"\s*([\d,]+) \([^)]*\)\s+(?:[^:]*:)?(.*?)(?: \[[^]]*\])?$", line)
        if found:
            count, function = int(found.group(1).replace(",", "")), found.group(2)
            if function.startswith("PROGRAM TOTALS"):
                total = count
            costs.setdefault(function, count)
    return total, costs


def callgrind(command, env, *options):
    """The callgrind profile of the command's own process (a process it forks has its own file)."""
    folder = tempfile.mkdtemp()
    done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/profile.%p",
                           *options, *command], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"callgrind {' '.join(command)} failed: {done.stderr}")
    return max(glob.glob(f"{folder}/profile.*"), key=lambda profile: inclusive_costs(profile)[0])


def start_up_instructions(command, windows, env):
    """Instructions of one start-up by phase, from the process's start to its exit."""
    env = dict(env, LD_PRELOAD=os.path.abspath(QUIT_WHEN_SHOWN), SAA1057_BENCH_WINDOWS=str(windows))
    total, costs = inclusive_costs(callgrind(command, env))
    phases = {name: sum(costs.get(f, 0) for f in functions) for name, functions in PHASES}
    in_main = costs.get("main", 0)
    return {"loading, exit and other threads": total - in_main, **phases,
            "building the windows (the rest of main)": in_main - sum(phases.values()), "in all": total}


def repaint_instructions(window, env):
    """Instructions of one ratio change and its repaint (repaint_instructions.cpp)."""
    profile = callgrind([f"{BUILD}/repaint_instructions", window, str(CHANGES)], env, "--collect-atstart=no")
    return inclusive_costs(profile)[0] / CHANGES


def millions(count):
    return f"{count / 1e6:.1f} M"


# Counted on 2026-12-23 before the window icon was drawn only when asked for and its text was made
# outlines, against the bare windows as they were then (every text in the default font): the
# figures the changes are measured against.
INSTRUCTIONS_BEFORE = {
    "offscreen": {"loading, exit and other threads": (19.89e6, 17.93e6), "making QApplication": (1.78e6, 1.80e6),
                  "the window icon": (49.06e6, 0), "showing the windows": (2.80e6, 5.20e6),
                  "the event loop until the windows are exposed": (27.12e6, 15.88e6),
                  "building the windows (the rest of main)": (41.22e6, 46.71e6), "in all": (141.87e6, 87.52e6)},
    "on an X server": {"loading, exit and other threads": (20.25e6, 18.53e6), "making QApplication": (9.38e6, 9.32e6),
                       "the window icon": (49.40e6, 0), "showing the windows": (8.67e6, 6.10e6),
                       "the event loop until the windows are exposed": (26.68e6, 15.56e6),
                       "building the windows (the rest of main)": (41.73e6, 47.36e6),
                       "in all": (156.10e6, 96.87e6)},
}


def against(ours, bare):
    return f"{millions(ours)} / {millions(bare)}" + (f" = {ours / bare:.2f} ×" if bare else "")


def instruction_table(counted):
    """Per phase, `--simulate` against the bare two windows, now and before, offscreen and on X."""
    places = list(counted)
    lines = ["| start-up phase: `saa1057-panel --simulate` / the bare two windows | " +
             " | ".join(f"{where}, now | {where}, before" for where in places) + " |",
             "|---|" + "---|---|" * len(places)]
    for phase in counted[places[0]][0]:
        cells = []
        for where in places:
            ours, bare = counted[where]
            cells += [against(ours[phase], bare[phase]), against(*INSTRUCTIONS_BEFORE[where][phase])]
        lines.append(f"| {phase} | " + " | ".join(cells) + " |")
    return lines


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


def paired_times(times, goal=1.2):
    """The medians of a pair's two times and of their ratios, as the page shows them."""
    ratios = [a / b for a, b in times]
    ratio = statistics.median(ratios)
    a = statistics.median(t for t, _ in times)
    b = statistics.median(t for _, t in times)
    return (f"{a * 1e3:.1f} ms against {b * 1e3:.1f} ms: {ratio:.2f} × ({min(ratios):.2f}–{max(ratios):.2f}) | "
            f"within {goal} × | {verdict(ratio <= goal)} |")


def start_up_row(what, times, memories, goal=1.2):
    return [f"| Start-up, {what} (median of {PAIRS} paired runs; min–max of the pair ratios) | {paired_times(times, goal)}",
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
            f"in the same fonts, its lists filled and the stand-in library loaded with two idle writes "
            f"(median of {PAIRS} paired runs; min–max of the pair ratios) | {paired_times(times, 1.1)}",
            f"| Size, stripped, of the static `saa1057-panel.exe` and `saa1057-send.exe` (x86-64), against the "
            f"bare program | {sizes['saa1057-panel'] / 1024:.0f} KiB and {sizes['saa1057-send'] / 1024:.0f} KiB, "
            f"against {sizes['startup_bare'] / 1024:.0f} KiB | (for comparison) | |"]


def web_rows(bus):
    """The web face over loopback in chromium with ten pages open (bench/web_bench.mjs)."""
    out = subprocess.run(["tests/web/with_modules.sh", "node", "bench/web_bench.mjs", f"{BUILD}/web/saa1057-web"],
                         check=True, capture_output=True, text=True).stdout
    w = json.loads(out)
    ms = lambda value: f"{value:.1f} ms"
    return [
        f"| The web face on loopback, {w['pages']} pages open: a click on an arrow of the ratio slider in the operator's "
        f"page to its frame on the wire, median / worst of {w['clicks']}, against the frame's bus time at D = 100 ({us(bus)}) | "
        f"{ms(w['click_to_wire_ms'])} / {ms(w['click_to_wire_worst_ms'])} | median under 10 ms | {verdict(w['click_to_wire_ms'] < 10)} |",
        f"| The same frame to every one of the {w['pages']} pages showing it, median / worst | "
        f"{ms(w['wire_to_pages_ms'])} / {ms(w['wire_to_pages_worst_ms'])} | median under 20 ms | {verdict(w['wire_to_pages_ms'] < 20)} |",
        f"| The server's memory (resident) alone and with {w['pages']} pages open | "
        f"{w['memory_alone_kib'] / 1024:.1f} MiB and {w['memory_pages_kib'] / 1024:.1f} MiB | (for comparison) | |",
        f"| The server's processor time while {w['pages']} pages stay open and idle | "
        f"{100 * w['idle_core_share']:.1f} % of a core | under 2 % | {verdict(w['idle_core_share'] < 0.02)} |",
    ]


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


def serial_frame_in_guest(kind):
    """Seconds of one word-A frame over the emulated PC's serial port KIND (8250, ftdi), from its
    test's run."""
    subprocess.run(["ctest", "--test-dir", "build", "-R", f"emulated_pc_serial_{kind}"], check=True,
                   stdout=subprocess.DEVNULL)
    with open(f"build/emulated-serial-{kind}/console.log", errors="replace") as log:
        console = log.read()
    started, ended = re.search(r"@@status timed ([0-9.]+) ([0-9.]+)", console).groups()
    return (float(ended) - float(started)) / 100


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
    serial = link["SendPerWrite<SerialOverStandIn>"]
    serial_calls = serial["system_calls_per_frame"]
    breaks = serial["break_calls_per_frame"]
    rows.append(f"| System calls of the serial port per frame of word A, the default mapping ({serial['writes_per_frame']:.0f} writes; "
                f"{breaks:.0f} of them the break) | {serial_calls:.0f} | at most one per write | {verdict(serial_calls <= serial['writes_per_frame'])} |")
    rows.append(f"| One frame of word A at D = 50 over the emulated PC's 8250 (QEMU, software emulation; mean of 100 in one sweep) | "
                f"{serial_frame_in_guest('8250') * 1e3:.1f} ms | (for comparison) | |")
    rows.append(f"| The same over QEMU's FTDI adapter on its UHCI controller (1 ms USB frames), through ftdi_sio | "
                f"{serial_frame_in_guest('ftdi') * 1e3:.0f} ms | (for comparison) | |")
    # A full-speed USB adapter takes one control transfer a 1 ms frame; the CH340's driver reads
    # its break register before each write of it.
    rows.append(f"| The least time of the same frame over a USB 1.1 adapter, one control transfer a 1 ms frame: FT232R or CP2102, CH340 "
                f"(computed) | {serial_calls:.0f} ms, {serial_calls + breaks:.0f} ms | (the physical limit) | |")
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
    repaint_ratio = repaint["work_per_change"] / bare
    rows.append(f"| Yardstick: the bare panel (the same controls) repainting the same four displays; the panel's over it | "
                f"{us(bare)}: {repaint_ratio:.2f} × | within 1.2 × | {verdict(repaint_ratio <= 1.2)} |")
    ours, yardstick = (repaint_instructions(window, offscreen) for window in ("panel", "bare"))
    rows.append(f"| Instructions of one ratio change and its repaint against the bare panel's (callgrind, mean of {CHANGES}) | "
                f"{ours / 1e3:.0f} k against {yardstick / 1e3:.0f} k: {ours / yardstick:.2f} × | within 1.2 × | {verdict(ours / yardstick <= 1.2)} |")

    counted = {}
    server, display = x_server()
    try:
        on_x = dict(os.environ, DISPLAY=display)
        on_x.pop("QT_QPA_PLATFORM", None)
        for where, env in (("offscreen", offscreen), ("on an X server", on_x)):
            simulated = paired([PANEL, "--simulate"], [f"{BUILD}/startup_bare", "two"], 2, env)
            counted[where] = (start_up_instructions([PANEL, "--simulate"], 2, env),
                              start_up_instructions([f"{BUILD}/startup_bare", "two"], 2, env))
            rows += start_up_row(f"{where}, `saa1057-panel --simulate` (panel and bus monitor, the virtual "
                                 "chip) against a bare Qt program showing two windows with the same controls",
                                 *simulated, goal=1.15)
            on_port = paired([f"{BUILD}/startup_panel"], [f"{BUILD}/startup_bare"], 1, env)
            rows += start_up_row(f"{where}, the panel on a port that takes every write against a bare Qt "
                                 "window with the same controls", *on_port)
    finally:
        server.terminate()
        server.wait()
    rows += windows_rows()
    rows += web_rows(bus)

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
        "Instructions of one start-up, counted by callgrind (a neighbour on the machine changes none):",
        "",
        *instruction_table(counted),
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
        "  cost of drawing and flushing the window, as the bare panel's row shows. The yardstick is",
        "  the bare panel of the start-up (`bench/bare_windows.hpp`): its boxes stand in their group",
        "  box, as the panel's do, and Qt repaints the group box under every box that changes. The",
        "  bare window it replaced had the four displays straight on the window, so it left out that",
        "  part of Qt's work (a quarter of the panel's repaint): against it the panel counted",
        "  1199 k instructions against 944 k, 1.27 ×.",
        "- Start-up is timed from outside, whole processes from start to exit, on the offscreen",
        "  platform and on an X server of its own (Xvfb, no window manager, software drawing), as a",
        "  desktop runs it. `saa1057-panel --simulate` is the shipped program as a user starts it; the",
        "  panel on a port is `startup_panel`, the start-up code of `--port` over a port that",
        "  takes every write. Each ends its event loop once its windows are exposed",
        "  (`bench/quit_when_shown.cpp`, preloaded into both sides alike). The bare programs have",
        "  the same controls at the same places, built the same way (the same compiler, flags and",
        "  hardening), without our tables or link; their texts are drawn in the faces the panel's",
        "  resolve to (Liberation Sans Narrow and Mono, named directly) and the monitor's words in",
        "  the fixed font. The second bare window has the bus monitor's labels over an empty area of",
        "  its traces' size. The runs alternate, A, B, A, B, and each ratio is taken within its pair.",
        "- The machine is shared, so single pairs spread widely; the median of the pair ratios",
        "  is the figure, and the instructions (callgrind) show where the work goes. Each phase is",
        "  the inclusive count of the functions that make it (QApplication's constructor,",
        "  setWindowIcon, QWidget::setVisible, exec); building is the rest of main. Work moves between",
        "  phases (the first text drawn pays for the font database), so compare the totals first.",
        "- Where the start-up's work went before: a third of it was drawing the window icon at seven",
        "  sizes, its text most of all, before any window existed. The icon was then drawn the first time",
        "  something asked for it (`app/window_icon.cpp`): the offscreen platform never does; on X, Qt",
        "  asks for every size to give a window its icon, so there it was still drawn (4.8 M), without",
        "  loading a font, its PLL being outlines in the SVG. The seven sizes are now drawn at build",
        "  time, by the same Qt SVG code (`tools/draw_icon.cpp`), and compiled in as the pixels a pixmap",
        "  holds (353 KiB, not compressed; decoding seven PNGs cost 12.1 M), so the panel neither draws",
        "  them nor loads Qt SVG: counted on 2026-12-26 before and after that change alone, on X 128.7 M",
        "  to 123.4 M (1.11 × to 1.06 ×), offscreen 111.3 M to 110.2 M (the 1.1 M of loading the",
        "  library); in time, 41 pairs each (`--simulate` offscreen and on X, the panel on a port",
        "  offscreen and on X), at 05:18 UTC 0.97 ×, 1.09 ×, 0.94 ×, 1.05 × (the rows above) and at 05:54",
        "  1.01 ×, 1.05 ×, 0.96 ×, 1.08 ×, and at 06:22, with the buttons' Alt letters, 0.95 ×, 1.05 ×,",
        "  0.95 ×, 1.06 × (1.03 × and 1.07 × in instructions), all within 1.10 ×. Qt gives a window that",
        "  it makes while the application has an icon that icon twice, converting the seven sizes for the",
        "  X server each time (1.2 M); the icon goes to the application once the panel's window is made,",
        "  so the panel takes it once (the monitor's window, made when it is first shown, still twice).",
        "  The icon's phase is counted under `QGuiApplication::setWindowIcon`, where on X the panel's",
        "  conversion falls; `startup_panel`, the start-up code of `--port`, gives its window the icon as",
        "  the program does.",
        "- The window names its fonts by their Windows names (\"MS Sans Serif\", \"System\", \"Terminal\").",
        "  Given a name it has no face for, and given a face it took from its substitution table, Qt",
        "  sorts every font on the system through fontconfig (`fallbacksForFamily`, 2.4 M each): five",
        "  sorts more than the bare windows' two, 12.1 M. The panel now resolves each name once to the",
        "  first of its stand-ins that is installed (`panel::faceOf`, by `QFontDatabase::styles`, which",
        "  reads Qt's own list; `hasFamily` would first pass each name through fontconfig's substitution",
        "  rules, 1 M each) and gives the widgets that face, which Qt loads at once: the sorts are now",
        "  the bare windows' two. Counted on 2026-12-26 before and after that change alone: offscreen",
        "  123.4 M to 111.3 M (1.16 × to 1.04 ×), on X 141.0 M to 129.0 M (1.21 × to 1.11 ×; three",
        "  counts gave 111.3–111.4 M and 128.8–129.0 M); the screenshots are the same to the byte. The",
        "  times, 41 pairs each, on 2026-12-26 (one day): before the change (03:10 UTC) `--simulate`",
        "  1.03 × offscreen and 1.11 × on X, the panel on a port 1.00 × and 1.10 ×; after it, at 03:20",
        "  1.02 ×, 1.09 ×, 0.93 ×, 1.08 ×, at 03:25 on a quiet machine 0.99 ×, 1.05 ×, 0.94 ×, 1.07 ×,",
        "  and at 04:10 1.00 ×, 1.07 ×, 0.94 ×, 1.07 ×.",
        "- What is left is ours: 1.03 × offscreen and 1.06 × on X in instructions. The monitor's",
        "  traces, 6.9 M, where the bare window has an empty area: three antialiased paths 2.7 M, the",
        "  bit numbers 3.8 M, of which 2.1 M is Qt setting up the engine of their smaller face (a",
        "  fontconfig substitution and match, as for every new size; no sort, so resolving its family",
        "  saves nothing) and the rest their 35 texts laid out and drawn. The paths' cost is their",
        "  rasterizing: leaving out the points where a level does not change drew the same pixels for",
        "  0.2 M less, and a cached path would only help later repaints. On X, the icon's conversion,",
        "  1.2 M for each window, the monitor's twice, since its window is made while the application",
        "  has the icon. Three ways tried on 2026-12-26 were left: making the monitor's window before the",
        "  icon is given lets the window manager, not the program, place it (its checks fail); drawing",
        "  the sizes in the property's format (not premultiplied) only turns Qt's conversion into a copy;",
        "  giving the icon only once the monitor is shown saves one conversion but leaves the panel",
        "  without its icon until its first exposure. Against the bare windows of before, in the default",
        "  font, the panel was 1.23 × offscreen and 1.24 × on X, and after the icon was first drawn",
        "  only when asked for, 1.19 × and 1.21 × (21 pairs each).",
        "- The monitor's two words were selectable labels, each building a text document for every",
        "  text; they now become selectable when the pointer comes over them. Counted on 2026-12-26",
        "  before and after that change alone: offscreen 124.6 M to 123.4 M, on X 143.5 M to",
        "  142.3 M, 1 %. The 45 M that callgrind had put under `BusMonitor::refresh` (`QLabel::setText`)",
        "  were mostly the font database, loaded for the first text measured: that now falls on the",
        "  first frame made (`makeFrame`, 43 M). Against the same-font bare windows the start-up",
        "  was then 1.16 × offscreen and 1.23 × on X, before the fonts' change above.",
        "- The Windows window is timed inside Wine by `bench/windows/startup_launcher.cpp`: from",
        "  CreateProcess until the program's first message loop waits for input (WaitForInputIdle),",
        "  then its windows are closed; the bare program (`bench/windows/startup_bare.cpp`) makes the",
        "  same controls at the same places in the same four fonts, fills the three lists and loads the",
        "  stand-in port library with its two idle writes, with no tables and no port code of ours.",
        "  Wine's own start of a process is most of both figures. Earlier rows: 359.4 ms against",
        "  312.2 ms, 1.15 × (0.94–1.46), on a machine shared with seven other builds; before that, less",
        "  loaded and with the window still linking iostreams, 151.3 ms against 131.8 ms, 1.14 ×",
        "  (0.53–1.92); against the bare program of before (the system font, empty lists, no library),",
        "  1.23 ×.",
        "  On 2026-12-26 (41 pairs a run, a shared machine whose medians went from 110 to 390 ms within",
        "  the hour) the goal is met, narrowly: the row's run, and two more of the same script, 1.098 ×",
        "  (368.6 against 337.1 ms) and 1.102 × (368.5 against 347.2 ms, a build that still measured",
        "  the footer at start); the window as it was before the changes below, against the same bare",
        "  program in the same hour, 1.20 × and 1.16 × (391.5 against 326.0 ms; 355.7 against",
        "  291.8 ms), and the window of now in the first of those sessions 1.06 ×. Marks of QueryPerformanceCounter in test builds of both programs",
        "  (25 to 31 starts each, against the bare program's own marks in the same run) found what the",
        "  window did beyond the bare program: 10 to 16 ms before its first line, loading shell32 (for",
        "  CommandLineToArgvW) and setupapi (for the COM ports' names), neither of which a start on a",
        "  port needs; 16 ms placing its controls and giving their fonts a second time after making",
        "  them, and 6 ms making the tooltip control, a top window of its own; 2.5 ms for the small",
        "  icon that RegisterClassEx copies from the resource when none is given; the focus given after",
        "  the first paint, painted again. Now the arguments are the C runtime's (as the sender's),",
        "  setupapi is loaded at the first list of COM ports, each control is made in its font with its",
        "  text (the spoken name, the footer's text and elision), the tooltip control is made when the",
        "  mouse first comes over the window, the class takes the icon at its two sizes, and the focus",
        "  is the first control's from the activation on, before the one paint. The marks now match the",
        "  bare program's in the start before the first line, the main window and the showing; what is",
        "  left is about 9 ms in making the controls, 2 in the icon, 2.4 in the hidden labels for a",
        "  screen reader and 2 in the load's four texts. The 9 ms are those of common controls 6: the",
        "  bare program built with the window's manifest (the one resource it lacks that a Win32",
        "  program with these controls in the system's look has) makes its controls 9 ms slower and is",
        "  1.07 × the bare program (41 pairs), and the window is 1.04 × that one.",
        "  What the window does beyond the yardstick: its tables, its icon, its manifest, the system",
        "  menu's About item, the hidden labels for a screen reader (the tooltip control with its four",
        "  tools only once the mouse comes over it). The sizes grew",
        "  with the version resource and manifest in the sender and the About box; the window links",
        "  no iostreams (the console's streams are the sender's alone, `ports/windows_console.cpp`).",
        "  Both programs are linked statically (the C++ runtime inside), so the sizes are the whole of",
        "  what is installed beside the port library.",
        "- The web face is `saa1057-web --simulate` on loopback with ten pages, each in a browser",
        "  context of its own as ten devices would be (one browser keeps at most six connections to a",
        "  server, and each page's event stream holds one). A click is timed from the page's click",
        "  event to the frame's line on the server's standard output (written as the frame ends,",
        "  through the line outlet's thread), and from there to the last page whose handler showed it",
        "  (`bench/web_bench.mjs`). The pages that idle cost the server one quiet event each half",
        "  second, which also finds a page that went away.",
        "",
    ])
    with open("docs/performance.md", "w") as out:
        out.write(text)
    print(text)


if __name__ == "__main__":
    main()
