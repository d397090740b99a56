#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_companyjson: a page byte, a selector byte, then a body as the web
endpoints send it. Run from this folder."""
import os

SEEDS = [
    ("profile", 0, 0, '{"data":{"properName":"\u534e\u79d1","industry":"Software","ticker":"NASDAQ",'
                      '"countryName":"US","fullProfile":"First.\\nSecond."}}'),
    ("executives", 1, 0, '{"data":[{"Full_Name":"Wang","job_function_code":"CEO"},{"job_function_code":"CFO"},5]}'),
    ("news", 2, 0, '{"data":[{"post_title":"t","meta_value":"2026-12-01","guid":"http://a/1"}]}'),
    ("notices", 3, 0, '{"data":{"data":[{"title":"n?","createTime":1765000000000,"herf":"http://n/1"},'
                      '{"createTime":4294967295}]}}'),
    ("profit-annual", 4, 1, '{"data":[{"date":"2025-12-31","netIncome":"1.5","netMgn":"0.2","sales":"1e300"},'
                            '{"date":"2024-12-31","netIncome":"-2.5","sales":"12"}]}'),
    ("cashflow-quarterly", 5, 0, '{"data":[{"date":"2026-09-30","fundsOperGross":"3","cashOnly":"-1"}]}'),
    ("balance-annual", 6, 1, '{"data":[{"date":"2025-12-31"},{"date":"2024/6/30"}]}'),
    ("holders", 7, 0, '{"data":{"gongTongChiYouList":[{"holderName":"A","position":"3000000",'
                      '"position_pctos":"1.2","position_chg":"-1500","date":"2026-09-30"}],"shidaChiYou":null}}'),
    ("shares", 8, 0, '{"data":{"zongGuBenList":[{"date":"2026-06-30","zongguben":4294967290},'
                     '{"date":"2025-06-30","zongguben":3000000000},{"date":"2024-06-30","zongguben":1.5e9}]}}'),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
    os.makedirs(out, exist_ok=True)
    for name, page, selector, body in SEEDS:
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([page, selector]) + body.encode("utf-8"))
    # Nesting beyond the reader's bound, which mutation alone never builds.
    with open(os.path.join(out, "deep-nesting"), "wb") as f:
        f.write(bytes([0, 0]) + b'{"data":' * 70 + b'1' + b'}' * 70)
    with open(os.path.join(out, "deep-arrays"), "wb") as f:
        f.write(bytes([2, 0]) + b'[' * 1001)


if __name__ == "__main__":
    main()
