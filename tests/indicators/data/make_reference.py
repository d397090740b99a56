#!/usr/bin/python3
"""Makes the fixed bar series and the reference values of the seven proprietary indicators.

    tests/indicators/data/make_reference.py      (Debian python3-numpy, python3-pandas)

bars.csv: 300 daily bars from a seeded random walk, with the stretches the indicators react to: two
suspended days (volume 0), a slide and a sharp rebound that raise entry marks (two of them three bars
apart, so the second falls in the cool-down), and a recovery that raises exit marks.

reference.csv: the lines and states of every indicator on those bars, computed here with pandas and
numpy (exponential averages by ewm, means and extremes over windows) independently of the program's
code. The tests compare the program's results with these values within a small tolerance.
"""
import os

import numpy as np
import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))
BARS = 300
START = 1704124800  # 2024-01-01 16:00 UTC; one bar per 86400 s


def make_bars():
    rng = np.random.default_rng(20261214)
    closes, opens, highs, lows, volumes = [], [], [], [], []
    price = 20.0
    for i in range(BARS):
        prev = price
        if 150 <= i < 172:
            ret = -0.028 + rng.normal(0, 0.004)  # the slide
        elif i in (172, 175, 190):
            ret = 0.045  # rebounds with a deep intraday dip
        elif 176 <= i < 200:
            ret = 0.012 + rng.normal(0, 0.01)  # recovery
        elif 200 <= i < 215:
            ret = -0.02 + rng.normal(0, 0.006)  # a fall that trips the exit
        else:
            ret = rng.normal(0.0005, 0.017)
        price = round(prev * (1 + ret), 2)
        o = round(prev * (1 + rng.normal(0, 0.004)), 2)
        hi = round(max(o, price) * (1 + abs(rng.normal(0, 0.008))) + 0.01, 2)
        lo = round(min(o, price) * (1 - abs(rng.normal(0, 0.008))) - 0.01, 2)
        if i in (172, 175, 190):
            lo = round(min(o, price) * 0.55, 2)  # a spike far under the band
        vol = int(rng.integers(20000, 90000))
        if i in (40, 41):  # suspended: no trade, prices held
            o = hi = lo = price = prev
            vol = 0
        opens.append(o)
        highs.append(hi)
        lows.append(lo)
        closes.append(price)
        volumes.append(vol)
    df = pd.DataFrame({
        "time": [START + 86400 * i for i in range(BARS)],
        "open": opens, "high": highs, "low": lows, "close": closes, "volume": volumes,
    })
    # Amount in the same units as the server: volume in lots of 100 shares at about the bar's mean price.
    df["amount"] = np.round(df["volume"] * 100 * (df["high"] + df["low"] + 2 * df["close"]) / 4, 2)
    return df


def ema(x, n):
    return pd.Series(x).ewm(alpha=2.0 / (n + 1), adjust=False).mean().to_numpy()


def ma(x, a):
    """Mean of the a values up to and including each one; 0.0 while fewer than a exist."""
    x = np.asarray(x, dtype=float)
    out = np.zeros(len(x))
    if len(x) >= a:
        out[a - 1:] = np.lib.stride_tricks.sliding_window_view(x, a).mean(axis=1)
    return out


def rsv(df, n):
    h = df["high"].rolling(n, min_periods=1).max().to_numpy()
    lo = df["low"].rolling(n, min_periods=1).min().to_numpy()
    c = df["close"].to_numpy()
    out = np.where(h != lo, 100 - (h - c) * 100 / np.where(h != lo, h - lo, 1), np.where(h == c, 100.0, 0.0))
    return out


def tamsel(df):
    c = df["close"].to_numpy()
    e1, e2 = ema(c, 12), ema(c, 47)
    state = np.where((c > e1) & (c > e2), 0, np.where((c < e1) & (c < e2), 1, 2))
    return {"tamsel_ema12": e1, "tamsel_ema47": e2, "tamsel_state": state}


def vorrick(df):
    c = df["close"].to_numpy()
    dif = ema(c, 10) - ema(c, 23)
    dea = ema(dif, 9)  # starts at dif[0], which is 0 like the program's DEA
    rose = np.concatenate([[True], dif[1:] > dif[:-1]])
    state = np.where(dif < dea, 1, np.where(dif == dea, 2, np.where(rose, 0, 2)))
    return {"vorrick_dif": dif, "vorrick_dea": dea, "vorrick_state": state}


def dravelle(df):
    v = rsv(df, 40)
    return {"dravelle_rsv": v, "dravelle_state": np.where(v > 50, 0, np.where(v < 50, 1, 2))}


def silvane(df):
    c = df["close"].to_numpy()
    m1, m2, m2bar = ma(c, 12), ma(c, 47), ma(c, 2)
    state = []
    for i in range(len(c)):
        if m1[i] == 0:
            s = 0 if i > 0 and c[i] > m2bar[i] else 1
        elif m2[i] == 0:
            s = 0 if c[i] > m1[i] else 1
        else:
            s = 0 if (c[i] > m1[i] and c[i] > m2[i]) or (m1[i] <= c[i] <= m2[i]) else 1
        state.append(s)
    return {"silvane_ma12": m1, "silvane_ma47": m2, "silvane_state": np.array(state)}


def pellaro(df):
    a, b = rsv(df, 21), rsv(df, 42)
    up = (a > 50) | (b > 50)
    value = np.where(up, np.maximum(a, b), np.minimum(a, b))
    return {"pellaro_value": value, "pellaro_state": np.where(up, 0, 1)}


def quenmar(df):
    c, h, lo = df["close"].to_numpy(), df["high"].to_numpy(), df["low"].to_numpy()
    vol, amt = df["volume"].to_numpy(), df["amount"].to_numpy()
    m10, m23 = ma(c, 10), ma(c, 23)
    dev = (c - m23) ** 2
    sd = np.sqrt(ma(dev, 23))
    upper, lower = m23 + 2 * sd, m23 - 2 * sd
    n = len(c)
    prev_lower, signal, state = np.zeros(n), np.zeros(n), np.zeros(n, dtype=int)
    p = a = 0.0
    first, holding, cool = True, False, 0
    for i in range(n):
        j = max(i - 1, 0)
        prev_lower[i] = lower[j]
        if vol[i] != 0:
            x = amt[i] / float(vol[i]) / 100
            p = x if first else p
            p = p + (x - p) * 0.5
            a = p if first else a
            a = a + (p - a) * (2 / 89)
            first = False
        dip = lo[i] < a * 0.85 * 0.87 and c[i] > c[j] * 1.02
        if cool <= 0 and dip and lower[j] >= lo[i]:
            state[i] = 2 if holding else 0
            holding = True
        elif m10[i] > h[i] and h[j] >= m10[j]:
            state[i] = 1 if holding else 2
            holding = False
        else:
            state[i] = 2
        if cool <= 0 and dip:
            signal[i], cool = 1.0, 6
        else:
            signal[i], cool = 0.0, cool - 1
    return {"quenmar_ma10": m10, "quenmar_ma23": m23, "quenmar_deviation": dev, "quenmar_upper": upper,
            "quenmar_lower": lower, "quenmar_prevlower": prev_lower, "quenmar_signal": signal,
            "quenmar_state": state}


def norwick(df):
    c = df["close"].to_numpy()
    x = ema(ema(ema(ema(c, 2), 2), 2), 2)
    y = ema(np.concatenate([[x[0]], x[:-1]]), 2)
    rose = np.concatenate([[True], x[1:] > x[:-1]])
    state = np.where(x < y, 1, np.where(x == y, 2, np.where(rose, 0, 1)))
    return {"norwick_x": x, "norwick_y": y, "norwick_state": state}


def main():
    bars = make_bars()
    bars.to_csv(os.path.join(HERE, "bars.csv"), index=False, float_format="%.2f")
    bars = pd.read_csv(os.path.join(HERE, "bars.csv"))  # compute from exactly what the tests read
    ref = {}
    for f in (tamsel, vorrick, dravelle, silvane, pellaro, quenmar, norwick):
        ref.update(f(bars))
    out = pd.DataFrame(ref)
    out.to_csv(os.path.join(HERE, "reference.csv"), index=False, float_format="%.17g")
    states = [k for k in ref if k.endswith("_state")]
    for k in states:
        counts = np.bincount(np.asarray(ref[k], dtype=int), minlength=3)
        print(f"{k}: {counts.tolist()}")
    print("signal marks at", np.nonzero(ref["quenmar_signal"])[0].tolist())


if __name__ == "__main__":
    main()
