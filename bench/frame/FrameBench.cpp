// What framing costs on the receiving side: decoding a frame that holds one K-line reply (header,
// optional inflate, envelope) and handing it to the request's callback (a NetMsgCallback, as the
// connection manager does), which parses the reply; against the same work done plainly: zlib's
// uncompress where the frame is compressed, then parsing the bare reply. Before timing, the reply
// the callback parsed from each frame is checked against the baseline's. The ratios (medians of
// interleaved repetitions of CPU time) are printed at the end beside their goal (bench/README.md).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "net/FrameCodec.h"
#include "net/NetMsgCallback.h"
#include "net/NetPack.h"

#include <zlib.h>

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

// zlib's own deflate of the reply, as the frame carries it (the envelope around the reply is the
// framing's; the baseline inflates the bare reply).
std::string Deflated(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  out.resize(size);
  return out;
}

// The baseline's work: the reply inflated when it came compressed, then parsed.
void BareParse(const std::string& wire, bool compressed, std::string& inflated,
               QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES& parsed) {
  if (compressed) {
    uLongf size = inflated.size();
    uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(wire.data()),
               wire.size());
    parsed.ParseFromArray(inflated.data(), static_cast<int>(size));
  } else {
    parsed.ParseFromString(wire);
  }
}

void BM_BareParse(benchmark::State& state) {
  const std::string& reply = Reply(state.range(0));
  const bool compressed = state.range(1) == 1;
  const std::string wire = compressed ? Deflated(reply) : reply;
  std::string inflated(reply.size(), '\0');
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES parsed;
  for (auto _ : state) {
    BareParse(wire, compressed, inflated, parsed);
    benchmark::DoNotOptimize(parsed.m_klineay_size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}

// The request's callback as a page writes it: parses the reply it is handed.
struct ReplyReader {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES parsed;
  bool OnReply(const Min_Net_MsgBody&, const std::string& payload, const __int64&, const __int64&) {
    parsed.ParseFromString(payload);
    return true;
  }
};

// The product's work on one frame, as the connection does it: the entries of the frame before handed
// back, the frame fed, its entry dispatched to the request's callback.
void DecodeAndDispatch(CFrameDecoder& decoder, std::vector<Net_Pack>& entries, const std::string& frame,
                       const NetMsgCallback& callback) {
  decoder.Recycle(entries);
  decoder.Feed(frame.data(), frame.size(), entries);
  if (entries.empty()) return;
  const Net_Pack& entry = entries.front();
  const int64_t askType = static_cast<int64_t>(entry.m_msgbody().m_lasktype());
  callback.Invoke(entry.m_msgbody(), entry.m_msg(), askType, int64_t{0});
}

void BM_FrameDecode(benchmark::State& state) {
  const std::string& reply = Reply(state.range(0));
  const std::string frame = ReplyFrame(reply, state.range(1) == 1);
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  ReplyReader reader;
  const NetMsgCallback callback = NetMsgCallback::Member(&ReplyReader::OnReply, &reader);
  for (auto _ : state) {
    DecodeAndDispatch(decoder, entries, frame, callback);
    benchmark::DoNotOptimize(reader.parsed.m_klineay_size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
  state.counters["wire_bytes"] = static_cast<double>(frame.size());
}

const int64_t kSizes[] = {1, 1024};

// Before timing: for every size and flag, the reply the callback parsed from the frame is the one the
// baseline parsed, and both are the reply that was sent. Each frame is decoded into the entries the
// other size's frame left behind, as the timed loop reuses them, so that a kept entry that kept its
// old payload shows.
void CheckSameReplies() {
  for (const bool compressed : {false, true}) {
    CFrameDecoder decoder;
    std::vector<Net_Pack> entries;
    ReplyReader reader;
    const NetMsgCallback callback = NetMsgCallback::Member(&ReplyReader::OnReply, &reader);
    for (const int64_t kib : {kSizes[1], kSizes[0], kSizes[1]}) {
      const std::string& reply = Reply(kib);
      reader.parsed.Clear();
      DecodeAndDispatch(decoder, entries, ReplyFrame(reply, compressed), callback);
      std::string inflated(reply.size(), '\0');
      QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES bare;
      BareParse(compressed ? Deflated(reply) : reply, compressed, inflated, bare);
      const bool dispatched = entries.size() == 1 && entries.front().m_msg() == reply;
      if (!dispatched || reader.parsed.SerializeAsString() != reply || bare.SerializeAsString() != reply) {
        std::printf("%lld KiB reply, flag %d: the decoded reply differs from the baseline's (%zu entries, %d bars "
                    "decoded, %d bars in the baseline)\n",
                    static_cast<long long>(kib), compressed ? 1 : 0, entries.size(), reader.parsed.m_klineay_size(),
                    bare.m_klineay_size());
        std::exit(1);
      }
    }
  }
}

BENCHMARK(BM_BareParse)->Args({1, 0})->Args({1, 1})->Args({1024, 0})->Args({1024, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDecode)->Args({1, 0})->Args({1, 1})->Args({1024, 0})->Args({1024, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] { CheckSameReplies(); },
      [](const krvbench::RatioReporter& times) {
        for (const int64_t kib : kSizes) {
          for (const int flag : {0, 1}) {
            const std::string arg = std::string("/") + std::to_string(kib) + "/" + std::to_string(flag);
            if (const auto ratio = times.Ratio("BM_FrameDecode" + arg, "BM_BareParse" + arg))
              krvbench::PrintFigure(krvbench::goals::kFrameDecode,
                                    "frame decode / bare parse, " + std::to_string(kib) + " KiB reply, " +
                                        (flag ? "compressed" : "plain"),
                                    *ratio);
          }
        }
      });
}
