#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_replies: a rule byte, a selector byte, then a reply as the local
market server would send it, encoded by protoc from the text forms below. Run from this folder."""
import os
import subprocess

PROTO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../MidWare/ProtoBuf/Proto")

SEEDS = [
    ("codetable", 0, "VXN_ASK_STOCKEX_STOCKNAME", "QZ_VXN_ASK_STOCKEX_STOCKNAME_RES", r'''
m_StockNameAry { m_i64ID: 1 m_StockID: "SH600519" m_StockName: "\350\264\265\345\267\236\350\214\205\345\217\260"
  m_iUseFlag: 2 m_Varieties: "000000000000000000000000000Y0000000000" m_MarketIndustry: "CNC_SHA" m_MarketIndustry: "IND801010" }
m_StockNameAry { m_i64ID: 2 m_StockID: "SZ000001" m_StockName: "bank" m_iUseFlag: 1 m_MarketIndustry: "CNC_SZA" }
m_MarketIndustryBase { m_Industry: "IND801010" m_ClassMode: 2 m_IndustrykName: "\351\223\266\350\241\214" m_IndustrykEnName: "Banks" }
m_iNameUpdateTime: 20150801'''),
    ("kline", 5, "VXN_ASK_KLINE_DAYLINE", "QZ_VXN_ASK_KLINE_DAYLINE_RES", r'''
m_StockID: "SH600519" m_KlineType: 6 m_iAllCount: 2
m_klineAy { m_High: 11 m_Low: 9 m_Open: 10 m_Close: 10.5 m_Time: 1700000000 m_Amount: 1e6 m_Volume: 1000 }
m_klineAy { m_High: 12 m_Low: 10 m_Open: 10.5 m_Close: 11.5 m_Time: 1700086400 m_Amount: 2e6 m_Volume: 1800.7 }'''),
    ("signin", 15, "VXN_ASK_ACCMNG_LOGIN", "QZ_VXN_ASK_ACCMNG_LOGIN_RES", r'''
m_UserID: 4294967297 m_UserAttribute: 1 m_IsShowWarn: true m_WarnMsg: "\346\217\220\347\244\272"'''),
    ("signin-refused", 15, "VXN_ASK_ACCMNG_LOGIN", "QZ_VXN_ASK_ACCMNG_LOGIN_RES", r'''
m_ErrCode: 1 m_Info: "\347\224\250\346\210\267\345\220\215\346\210\226\345\257\206\347\240\201\351\224\231\350\257\257"'''),
    ("orderbook", 13, "VXN_STOCK_PANKOUNEW", "QZ_VXN_STOCK_PANKOUNEW", r'''
m_StockID: "SH600519" m_NewPrice: 1700.5 m_High: 1710 m_Low: 1690 m_Open: 1695 m_LastClose: 1698 m_Volume: 12345 m_Time: 1700000000'''),
    ("ticks", 7, "VXN_ASK_TICK", "QZ_VXN_ASK_TICK_RES", r'''
m_sPanKou { m_StockID: "SH600519" m_NewPrice: 10.2 m_High: 10.3 m_Low: 9.8 m_LastClose: 10 }
m_TickDataAy { m_Price: 10 m_Time: 1700011800 m_Volume: 100 m_dTradE: 100000 }
m_TickDataAy { m_Price: 10.1 m_Time: 1700011860 m_Volume: 250 m_dTradE: 251500 }
m_TickDataAy { m_Price: 10.2 m_Time: 1700098200 m_Volume: 80 m_dTradE: 81600 }'''),
    ("quote-detail", 18, "VXN_ASK_STOCK_DETAIL", "QZ_VXN_ASK_STOCK_DETAIL_RES", r'''
m_StockDetailAy { m_StockID: "SH600519" m_NewPrice: 1700.5 m_Close: 1700.5 m_LastClose: 1698 m_Volume: 12345 }
m_StockDetailAy { m_StockID: "USAAPL" m_NewPrice: 0.5 m_LastClose: 0 m_Volume: 1e19 }'''),
    ("select-stock", 19, "VXN_ASK_CAL_SELECTSTOCK", "QZ_VXN_ASK_CAL_SELECTSTOCK_RES", r'''
m_StockInfos { m_StockID: "SH600519" } m_StockInfos { m_StockID: "SZ000001" }'''),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
    os.makedirs(out, exist_ok=True)
    for name, rule, schema, message, text in SEEDS:
        payload = subprocess.run(["protoc", "-I", PROTO, "--encode=QZ." + message, schema + ".proto"],
                                 input=text.encode(), capture_output=True, check=True, cwd=PROTO).stdout
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([rule, 1]) + payload)
    # The US new issues: JSON, not protobuf.
    with open(os.path.join(out, "new-issues"), "wb") as f:
        f.write(bytes([20, 0]) + b'{"state": 1, "data": {"data": [{"symbol": "ABCD", "companyName": "Abcd Inc",'
                b' "price": "10.00-12.00", "dateRriced": 1700000000000, "symbolUrl": "https://example.com/ABCD"}]}}')
    # The same list nested beyond the JSON reader's bound, which mutation alone never builds.
    with open(os.path.join(out, "new-issues-deep"), "wb") as f:
        f.write(bytes([20, 0]) + b'[' * 1001)
    # Raw bar items for the bar producer: a time and six doubles.
    import struct
    with open(os.path.join(out, "bars"), "wb") as f:
        f.write(bytes([17, 3]) + struct.pack("<q6d", 1700000000, 10, 11, 9, 10.5, 1000.9, 1e6)
                + struct.pack("<q6d", -5, float("nan"), 0, 0, 0, -1, float("inf")))


if __name__ == "__main__":
    main()
