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
RUNS = 21  # whole-process start-ups of each program


def benchmark(program, env=None):
    out = subprocess.run([f"{BUILD}/{program}", "--benchmark_format=json"], check=True,
                         capture_output=True, text=True, env=env).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def start_up(program, env):
    """Wall time of one whole process, from start to exit, and its peak memory in KiB."""
    begin = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", f"{BUILD}/{program}"], env=env,
                          capture_output=True, text=True)
    took = time.perf_counter() - begin
    if done.returncode != 0:
        sys.exit(f"{program} failed: {done.stderr}")
    return took, int(done.stderr.strip().splitlines()[-1])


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
    rows.append(f"| System calls per frame of word A over the GPIO port ({gpio['writes_per_frame']:.0f} writes) | "
                f"{calls:.0f} | one per write | {verdict(calls == gpio['writes_per_frame'])} |")
    for d in (50, 100, 1000):
        b = link[f"DelayAgainstNominal/{d}"]
        ok = b["median_ratio"] <= 1.02 and b["best_ratio"] >= 1.0
        rows.append(f"| delay() at D = {d} over its nominal {b['nominal_seconds'] * 1e6:g} µs: median / worst / best | "
                    f"{b['median_ratio']:.3f} / {b['worst_ratio']:.2f} / {b['best_ratio']:.3f} | "
                    f"median ≤ 1.02, never below 1.00 | {verdict(ok)} |")
    handler = panel["RatioChangeAgainstBusTime/0/real_time"]
    repaint = panel["RatioChangeAgainstBusTime/1/real_time"]
    bus = handler["bus_time_at_D100"]
    rows.append(f"| One ratio change, the window's handler (bus excluded) over the frame's bus time at D = 100 ({us(bus)}) | "
                f"{us(handler['work_per_change'])} = {handler['work_over_bus']:.3f} | under 0.1 | {verdict(handler['work_over_bus'] < 0.1)} |")
    bare = panel["BareWindowRepaint/real_time"]["real_time"] / 1e9  # reported in ns
    rows.append(f"| The same with the repaint of what changed (software rendering, after the frame is out) | "
                f"{us(repaint['work_per_change'])} = {repaint['work_over_bus']:.3f} | under 0.1 | {verdict(repaint['work_over_bus'] < 0.1)} |")
    rows.append(f"| Yardstick: a bare Qt window of the same size repainting the same four displays | {us(bare)} | | |")

    samples = {"startup_panel": [], "startup_bare": []}
    for _ in range(RUNS):
        for program in samples:  # alternate, so that both see the same machine
            samples[program].append(start_up(program, offscreen))
    median = {p: statistics.median(t for t, _ in s) for p, s in samples.items()}
    memory = {p: statistics.median(m for _, m in s) for p, s in samples.items()}
    time_ratio = median["startup_panel"] / median["startup_bare"]
    memory_ratio = memory["startup_panel"] / memory["startup_bare"]
    rows.append(f"| Start-up to the window shown and the first frame sent, against a bare Qt window with the same controls (median of {RUNS}) | "
                f"{median['startup_panel'] * 1e3:.1f} ms against {median['startup_bare'] * 1e3:.1f} ms = {time_ratio:.2f} × | within 1.2 × | {verdict(time_ratio <= 1.2)} |")
    rows.append(f"| Peak memory of the same two processes | {memory['startup_panel'] / 1024:.1f} MiB against {memory['startup_bare'] / 1024:.1f} MiB = {memory_ratio:.2f} × | within 1.2 × | {verdict(memory_ratio <= 1.2)} |")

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
        "- The window's work is measured on the offscreen platform with a port that does nothing",
        "  and no waits. The repaint runs after the handler has sent the frame, so it never",
        "  stretches a frame; it is software rendering here (no GPU), and most of it is Qt's own",
        "  cost of drawing and flushing the window, as the bare window's row shows.",
        "- Start-up runs on the offscreen platform; the bare window has the same controls at the",
        "  same places, built without our tables, fonts or link.",
        "",
    ])
    with open("docs/performance.md", "w") as out:
        out.write(text)
    print(text)


if __name__ == "__main__":
    main()
