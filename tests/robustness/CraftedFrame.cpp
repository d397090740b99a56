/*
 * Builds zlib-compressed network frames whose payload is one piece repeated many times, and reads
 * the process's current and peak resident memory so robustness tests can measure what decoding
 * such a frame costs. RepeatedPayloadFrame writes the protobuf length prefixes by hand from
 * lengths computed in advance, then streams the repeated payload through a Deflater in blocks, so
 * the full decompressed frame never exists in memory here. The memory helpers read
 * /proc/self/status and report MiB, and ResetPeakRss lets a test reset the peak before the step it
 * measures.
 */
#include "tests/robustness/CraftedFrame.h"

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "net/NetFrameHeader.h"
#include "net/NetPack.h"

namespace {

// Protobuf base-128 varint: seven bits per byte, low bits first, with the top bit marking that
// more bytes follow. For example, 300 gives 0xAC 0x02.
void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}


// Accumulates deflate output across calls. The Add call with Z_FINISH must come last, because the
// stream takes no more input after it.
class Deflater {
 public:
  Deflater() {
    if (deflateInit(&m_stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  }
  ~Deflater() { deflateEnd(&m_stream); }
  void Add(const std::string& bytes, int flush = Z_NO_FLUSH) {
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    m_stream.avail_in = static_cast<uInt>(bytes.size());
    unsigned char chunk[65536];
    int rc = Z_OK;
    do {
      m_stream.next_out = chunk;
      m_stream.avail_out = sizeof(chunk);
      // Loops until all input is taken and, when finishing, until deflate reports the stream end,
      // since one 64 KiB chunk may not hold all the output.
      rc = deflate(&m_stream, flush);
      m_out.append(reinterpret_cast<char*>(chunk), sizeof(chunk) - m_stream.avail_out);
    } while (m_stream.avail_in > 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }
  const std::string& Out() const { return m_out; }

 private:
  z_stream m_stream{};
  std::string m_out;
};

}  // namespace

std::string RepeatedPayloadFrame(int64_t askType, int msgType, uint64_t sequence, const std::string& piece,
                                 size_t count) {
  Min_Net_MsgBody header;
  header.set_m_lasktype(static_cast<uint64_t>(askType));
  header.set_m_cmsgtype(msgType);
  header.set_m_lasksequence(sequence);
  const std::string headerBytes = header.SerializeAsString();
  // The payload size is known without building the payload, so every enclosing length can be
  // written before any payload byte.
  const uint64_t msgLength = piece.size() * count;

  // Net_Pack: m_MsgBody (field 2) first, then m_Msg (field 1), so that the payload ends the frame.
  std::string netPackHead;
  netPackHead.push_back(0x12);
  PutVarint(netPackHead, headerBytes.size());
  netPackHead += headerBytes;
  netPackHead.push_back(0x0A);
  PutVarint(netPackHead, msgLength);
  const uint64_t netPackLength = netPackHead.size() + msgLength;
  // The map entry: key 0, value the Net_Pack.
  std::string entryHead("\x08\x00\x12", 3);
  PutVarint(entryHead, netPackLength);
  const uint64_t entryLength = entryHead.size() + netPackLength;
  std::string envelopeHead("\x0A", 1);
  PutVarint(envelopeHead, entryLength);
  // Decompressed size of the whole envelope, which goes into the frame header.
  const uint64_t total = envelopeHead.size() + entryLength;

  Deflater deflater;
  deflater.Add(envelopeHead + entryHead + netPackHead);
  // Pieces of about a megabyte each, so that deflate sees long runs.
  std::string block;
  // A 3-byte piece gives 1048576 / 3 = 349525 pieces per block, and a piece over 1 MiB gives 1. An
  // empty piece gives 0, which skips the block loop.
  const size_t perBlock = piece.empty() ? 0 : std::max<size_t>(1, (1u << 20) / piece.size());
  for (size_t i = 0; i < perBlock; ++i) block += piece;
  size_t left = count;
  while (left >= perBlock && perBlock > 0) {
    deflater.Add(block);
    left -= perBlock;
  }
  // The remaining pieces, fewer than perBlock, go into the final Z_FINISH call.
  std::string rest;
  for (size_t i = 0; i < left; ++i) rest += piece;
  deflater.Add(rest, Z_FINISH);

  NetFrameHeader frameHeader;
  // The header gets the decompressed length followed by the deflated length.
  FillFrameHeader(frameHeader, static_cast<uint32_t>(total), static_cast<uint32_t>(deflater.Out().size()), 0,
                  kFrameFlagZlib);
  std::string frame(kFrameHeaderSize, '\0');
  WriteFrameHeader(frameHeader, reinterpret_cast<unsigned char*>(frame.data()));
  return frame + deflater.Out();
}

// Freed memory that AddressSanitizer holds back (256 MiB by default) would stand in every peak
// measured here; a small quarantine still catches use after free.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8:thread_local_quarantine_size_kb=256"; }

namespace {

long StatusMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(status, line)) {
    // Status values are in kB: "VmHWM:   204800 kB" gives 204800 / 1024 = 200. atol skips the
    // spaces and stops at " kB".
    if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n) / 1024;
  }
  // Returns -1 when the file or the key is missing.
  return -1;
}

}  // namespace

long PeakRssMiB() {
  const long peak = StatusMiB("VmHWM:");
  if (peak >= 0) return peak;
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux, so this fallback also reports MiB.
  return usage.ru_maxrss / 1024;
}

long RssMiB() { return StatusMiB("VmRSS:"); }

bool ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  // Writing 5 to clear_refs resets the peak RSS that VmHWM reports.
  clear << "5";
  clear.flush();
  // Returns false when the file can't be opened or the write fails, so the caller knows the peak
  // was not reset.
  return static_cast<bool>(clear);
}
