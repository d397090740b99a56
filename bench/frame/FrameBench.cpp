// What framing costs on the receiving side: decoding a frame that holds one K-line reply (header,
// optional inflate, envelope, then the reply itself) against parsing the bare reply alone. The
// ratio of the two is printed at the end; the aim is at most 1.3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "bench/support/RatioReporter.h"
#include "net/FrameCodec.h"

namespace {

// A day-line reply of about the given size, prices walking randomly as a real series does.
std::string KlineReply(size_t targetBytes) {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES reply;
  reply.set_m_stockid("SH600519");
  reply.set_m_klinetype(1);
  std::mt19937 rng(6);
  std::normal_distribution<double> step(0.0, 0.8);
  double close = 1700.0;
  int64_t time = 1500000000;
  while (reply.ByteSizeLong() < targetBytes) {
    auto* bar = reply.add_m_klineay();
    const double open = close;
    close = std::max(1.0, close + step(rng));
    bar->set_m_open(open);
    bar->set_m_close(close);
    bar->set_m_high(std::max(open, close) + std::abs(step(rng)));
    bar->set_m_low(std::min(open, close) - std::abs(step(rng)));
    bar->set_m_time(time += 86400);
    bar->set_m_volume(std::round(20000 + 5000 * step(rng)));
    bar->set_m_amount(bar->m_volume() * 100 * close);
  }
  reply.set_m_iallcount(reply.m_klineay_size());
  return reply.SerializeAsString();
}

std::string ReplyFrame(const std::string& reply, bool compressed) {
  Min_Net_MsgBody head;
  InitMsgBody(head, 1, 30006, 0, 99);
  std::string envelope;
  BuildEnvelope(envelope, head, reply);
  std::string frame;
  if (compressed) {
    EncodeFrame(envelope, 5, frame);
    return frame;
  }
  // The encoder compresses anything this large; a plain frame as a server may send it is built here.
  NetFrameHeader header;
  FillFrameHeader(header, envelope.size(), envelope.size(), 5, kFrameFlagPlain);
  frame.resize(kFrameHeaderSize);
  WriteFrameHeader(header, reinterpret_cast<unsigned char*>(frame.data()));
  return frame + envelope;
}

const std::string& Reply(int64_t kib) {
  static std::map<int64_t, std::string> cache;
  auto it = cache.find(kib);
  if (it == cache.end()) it = cache.emplace(kib, KlineReply(static_cast<size_t>(kib) * 1024)).first;
  return it->second;
}

void BM_BareParse(benchmark::State& state) {
  const std::string& reply = Reply(state.range(0));
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES parsed;
  for (auto _ : state) {
    parsed.ParseFromString(reply);
    benchmark::DoNotOptimize(parsed.m_klineay_size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}

void BM_FrameDecode(benchmark::State& state) {
  const std::string& reply = Reply(state.range(0));
  const std::string frame = ReplyFrame(reply, state.range(1) == 1);
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES parsed;
  for (auto _ : state) {
    entries.clear();
    decoder.Feed(frame.data(), frame.size(), entries);
    parsed.ParseFromString(entries.front().m_msg());
    benchmark::DoNotOptimize(parsed.m_klineay_size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
  state.counters["wire_bytes"] = static_cast<double>(frame.size());
}

BENCHMARK(BM_BareParse)->Arg(1)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDecode)->Args({1, 0})->Args({1, 1})->Args({1024, 0})->Args({1024, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(argc, argv, [](const krvbench::RatioReporter& times) {
    for (const char* size : {"1", "1024"}) {
      for (const char* flag : {"0", "1"}) {
        const auto ratio =
            times.Ratio(std::string("BM_FrameDecode/") + size + "/" + flag, std::string("BM_BareParse/") + size);
        if (ratio) std::printf("framing ratio, %s KiB reply, flag %s: %.2f (goal <= 1.30)\n", size, flag, *ratio);
      }
    }
  });
}
