#!/usr/bin/env bash
# A fleet into one broker: N gateways (default 50), each polling its own simulated
# meter on a pseudo-terminal every second, publishing into one mosquitto on a free
# loopback port for a while (default five minutes), one subscriber taking every
# reading. Prints the readings delivered over the readings polled (nothing may be
# lost: 1.000), the median and 99th-percentile delay from the poll's end (the
# reading's own time) to the subscriber, and the gateways' mean share of one core.
# KAVRIN_BENCH_GATEWAYS and KAVRIN_BENCH_SECONDS change the size and the length.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KAVRIN_BENCH_BUILD:-$here/../build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j5 --target kavrin-gateway kavrin-meter-sim >/dev/null
exec python3 - "$build/src/cli/kavrin-gateway" "$build/src/sim/kavrin-meter-sim" \
  "${KAVRIN_BENCH_GATEWAYS:-50}" "${KAVRIN_BENCH_SECONDS:-300}" <<'PY'
import json, os, pwd, signal, socket, statistics, subprocess, sys, tempfile, time
from datetime import datetime

gateway, sim, count, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
work = tempfile.mkdtemp(prefix="kavrin-fleet-")
started = []

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]

def stop(process, sig=signal.SIGTERM):
    if process.poll() is None:
        process.send_signal(sig)
    try:
        process.wait(20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()

port = free_port()
with open(f"{work}/mosquitto.conf", "w") as conf:
    conf.write(f"listener {port} 127.0.0.1\nallow_anonymous true\nmax_queued_messages 0\n"
               f"user {pwd.getpwuid(os.geteuid()).pw_name}\n")
broker = subprocess.Popen(["mosquitto", "-c", f"{work}/mosquitto.conf"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), 0.1).close()
            break
        except OSError:
            time.sleep(0.1)
    received = open(f"{work}/received", "w")
    subscriber = subprocess.Popen(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(port), "-t", "fleet/+/reading",
                                   "-q", "1", "-F", "%U %t %p"], stdout=received)
    time.sleep(1)
    meters, gateways = [], []
    for i in range(count):
        link = f"{work}/meter{i}"
        meter = subprocess.Popen([sim, "--link", link], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        meter.stdout.readline()  # the terminal's path: it serves
        meters.append(meter)
    for i in range(count):
        gateways.append(subprocess.Popen([gateway, "--name", f"m{i}", "--device", f"{work}/meter{i}",
                                          "--host", "127.0.0.1", "--port", str(port), "--prefix", f"fleet/m{i}",
                                          "--state-dir", f"{work}/state{i}", "--interval-ms", "1000"],
                                         stderr=open(f"{work}/gateway{i}.log", "w")))
    begin = time.monotonic()
    time.sleep(seconds)
    ticks = os.sysconf("SC_CLK_TCK")
    cpu = []
    for g in gateways:
        with open(f"/proc/{g.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        cpu.append((int(fields[11]) + int(fields[12])) / ticks)
    elapsed = time.monotonic() - begin
    for g in gateways:
        stop(g)
    time.sleep(2)
    stop(subscriber)
    received.close()
    for m in meters:
        stop(m, signal.SIGKILL)

    polled = 0
    for i in range(count):
        with open(f"{work}/state{i}/state") as state:
            polled += int(state.read().split()[0])
    seen, delays = set(), []
    with open(f"{work}/received") as lines:
        for line in lines:
            stamp, topic, payload = line.rstrip("\n").split(" ", 2)
            reading = json.loads(payload)
            key = (topic, reading["seq"])
            if key in seen:
                continue
            seen.add(key)
            delays.append(float(stamp) - datetime.fromisoformat(reading["time"]).timestamp())
    delays.sort()
    p99 = delays[min(len(delays) - 1, int(len(delays) * 0.99))]
    share = 100 * statistics.mean(cpu) / elapsed
    print(f"{count} gateways, {seconds} s at a 1 s poll: {len(seen)} readings delivered of {polled} polled")
    print(f"delivered/polled {len(seen) / polled:.3f}; delay poll end to subscriber median "
          f"{1000 * statistics.median(delays):.1f} ms, p99 {1000 * p99:.1f} ms; "
          f"gateway mean share of a core {share:.2f} %")
finally:
    stop(broker)
PY
