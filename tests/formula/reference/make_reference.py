#!/usr/bin/python3
"""Writes the bar fixture and the reference lines of the shipped indicator formulas.

The lines are computed here with pandas and numpy from the common public definitions of each
indicator, independently of the formula engine, following the conventions the engine documents:
averages need a whole window, exponential and smoothed averages start at the first value of their
input, HHV and LLV use the bars there are while the window is still filling, REF(X,1) starts one bar
later, and a division by zero repeats the previous result (0 on the first bar).

Run from this folder:  /usr/bin/python3 make_reference.py   (needs the Debian packages python3-pandas and
python3-numpy). It rewrites bars.csv and expected.csv, which are committed.
"""
import numpy as np
import pandas as pd

BARS = 300


def make_bars():
    rng = np.random.default_rng(20240607)
    close = 20.0 * np.exp(np.cumsum(rng.normal(0.0, 0.02, BARS)))
    open_ = close * (1.0 + rng.normal(0.0, 0.01, BARS))
    high = np.maximum(open_, close) * (1.0 + np.abs(rng.normal(0.0, 0.01, BARS)))
    low = np.minimum(open_, close) * (1.0 - np.abs(rng.normal(0.0, 0.01, BARS)))
    volume = rng.integers(100_000, 5_000_000, BARS)
    bars = pd.DataFrame({
        "time": 1672617600 + 86400 * np.arange(BARS),  # from 2023-01-02, one bar a day
        "open": np.round(open_, 4),
        "high": np.round(high, 4),
        "low": np.round(low, 4),
        "close": np.round(close, 4),
        "volume": volume,
    })
    bars["amount"] = np.round(bars["volume"] * (bars["high"] + bars["low"] + bars["close"]) / 3.0, 2)
    return bars


def div(a, b):
    """a / b where a zero divisor repeats the previous result, 0 on the first bar."""
    a = pd.Series(a, dtype=float)
    b = pd.Series(b, dtype=float)
    out = a / b.where(b != 0)
    valid = a.notna() & b.notna()
    zero = valid & (b == 0)
    out[zero] = np.nan
    out = out.where(~valid | ~zero, out.ffill())
    return out.where(valid).fillna(0.0).where(valid)


def ema(x, n):
    return x.ewm(span=n, adjust=False).mean()


def sma(x, n, m):
    return x.ewm(alpha=m / n, adjust=False).mean()


def ma(x, n):
    return x.rolling(n).mean()


def hhv(x, n):
    return x.rolling(n, min_periods=1).max()


def llv(x, n):
    return x.rolling(n, min_periods=1).min()


def std(x, n):
    return x.rolling(n).std(ddof=1)


def indicators(b):
    c, o, h, l, v, amt = b["close"], b["open"], b["high"], b["low"], b["volume"].astype(float), b["amount"]
    ref_c = c.shift(1)
    out = {}

    out["MA"] = {f"MA{i + 1}": ma(c, n) for i, n in enumerate((5, 10, 20, 60))}
    out["VOL"] = {"VOLS": v, "MAVOL1": ma(v, 5), "MAVOL2": ma(v, 10)}
    out["AMOUNT"] = {"AMO": amt, "AMO1": ma(amt, 5), "AMO2": ma(amt, 10)}

    dif = ema(c, 12) - ema(c, 26)
    dea = ema(dif, 9)
    out["MACD"] = {"DIF": dif, "DEA": dea, "MACD": (dif - dea) * 2}

    rsv = div(c - llv(l, 9), hhv(h, 9) - llv(l, 9)) * 100
    k = sma(rsv, 3, 1)
    d = sma(k, 3, 1)
    out["KDJ"] = {"K": k, "D": d, "J": 3 * k - 2 * d}

    diff = c - ref_c
    out["RSI"] = {f"RSI{i + 1}": div(sma(diff.clip(lower=0), n, 1), sma(diff.abs(), n, 1)) * 100
                  for i, n in enumerate((6, 12, 24))}

    boll = ma(c, 20)
    out["BOLL"] = {"BOLL": boll, "UB": boll + 2 * std(c, 20), "LB": boll - 2 * std(c, 20)}

    out["BBI"] = {"BBI": (ma(c, 3) + ma(c, 6) + ma(c, 12) + ma(c, 24)) / 4}
    bbi = out["BBI"]["BBI"]
    out["BBIBOLL"] = {"BBIBOLL": bbi, "UPR": bbi + 6 * std(bbi, 11), "DWN": bbi - 6 * std(bbi, 11)}

    typ = (h + l + c) / 3
    ll, hh = llv(l, 10), hhv(h, 10)
    out["MIKE"] = {"WR": typ + (typ - ll), "MR": typ + (hh - ll), "SR": 2 * hh - ll,
                   "WS": typ - (hh - typ), "MS": typ - (hh - ll), "SS": 2 * ll - hh}

    ch, cl, cc = h.shift(1), l.shift(1), c.shift(1)
    cdp = (ch + cl + cc) / 3
    out["CDP"] = {"CDP": cdp, "AH": 2 * cdp + ch - 2 * cl, "NH": 2 * cdp - cl, "NL": 2 * cdp - ch,
                  "AL": 2 * cdp - 2 * ch + cl}

    tr = pd.concat([h - l, (h - ref_c).abs(), (ref_c - l).abs()], axis=1).max(axis=1, skipna=False)
    mtr = tr.rolling(14).sum()
    hd = h - h.shift(1)
    ld = l.shift(1) - l
    dmp = hd.where((hd > 0) & (hd > ld), 0.0).where(hd.notna()).rolling(14).sum()
    dmm = ld.where((ld > 0) & (ld > hd), 0.0).where(ld.notna()).rolling(14).sum()
    pdi = div(dmp * 100, mtr)
    mdi = div(dmm * 100, mtr)
    adx = ma(div((mdi - pdi).abs(), mdi + pdi) * 100, 6)
    out["DMI"] = {"PDI": pdi, "MDI": mdi, "ADX": adx, "ADXR": (adx + adx.shift(6)) / 2}

    out["W&R"] = {"WR1": div(100 * (hhv(h, 10) - c), hhv(h, 10) - llv(l, 10)),
                  "WR2": div(100 * (hhv(h, 6) - c), hhv(h, 6) - llv(l, 6))}

    va = v.where(c > ref_c, -v).where(ref_c.notna())
    obv = va.where(c != ref_c, 0.0).where(ref_c.notna()).cumsum()
    out["OBV"] = {"OBV": obv, "MAOBV": ma(obv, 30)}

    up = (c > ref_c).astype(float).where(ref_c.notna())
    psy = up.rolling(12).sum() / 12 * 100
    out["PSY"] = {"PSY": psy, "PSYMA": ma(psy, 6)}

    out["VSTD"] = {"VSTD": std(v, 10)}
    out["VOSC"] = {"VOSC": div(ma(v, 12) - ma(v, 26), ma(v, 12)) * 100}
    out["PVT"] = {"PVT": (div(c - ref_c, ref_c) * v).cumsum()}

    lc = ref_c
    aa, bb = (h - lc).abs(), (l - lc).abs()
    cc2 = (h - l.shift(1)).abs()
    dd = (lc - o.shift(1)).abs()
    r = np.where((aa > bb) & (aa > cc2), aa + bb / 2 + dd / 4,
                 np.where((bb > cc2) & (bb > aa), bb + aa / 2 + dd / 4, cc2 + dd / 4))
    r = pd.Series(r).where(lc.notna())
    x = c - lc + (c - o) / 2 + lc - o.shift(1)
    si = div(16 * x, r) * pd.concat([aa, bb], axis=1).max(axis=1, skipna=False)
    asi = si.rolling(26).sum()
    out["ASI"] = {"ASI": asi, "ASIT": ma(asi, 10)}

    wvad = (div(c - o, h - l) * v).rolling(24).sum() / 10000
    out["WVAD"] = {"WVAD": wvad, "MAWVAD": ma(wvad, 6)}
    return out


def main():
    bars = make_bars()
    bars.to_csv("bars.csv", index=False, float_format="%.4f")
    bars = pd.read_csv("bars.csv")  # the engine reads these very digits
    rows = []
    for formula, lines in indicators(bars).items():
        for line, series in lines.items():
            for i, value in enumerate(pd.Series(series).to_numpy(dtype=float)):
                if not np.isnan(value):
                    rows.append((formula, line, i, f"{value:.10g}"))
    pd.DataFrame(rows, columns=["formula", "line", "bar", "value"]).to_csv("expected.csv", index=False)


if __name__ == "__main__":
    main()
