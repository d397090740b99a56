#pragma once
// Frames on the server connection: a 32-byte NetFrameHeader followed by the envelope, zlib-
// compressed from 200 bytes on. EncodeFrame turns one serialised envelope into the bytes to write;
// CFrameDecoder takes the received byte stream in pieces of any size and hands back the entries of
// every complete frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/Inflater.h"
#include "net/NetFrameHeader.h"
#include "net/NetPack.h"

// Envelopes of this many bytes or more are sent compressed.
constexpr size_t kFrameCompressFrom = 200;
// Bound on the wire length and the uncompressed length of a frame, in both directions.
constexpr size_t kMaxFrameBodyLength = size_t{64} << 20;

// Builds the frame of one serialised envelope into frame (replacing its contents). A body that
// zlib cannot shrink goes out as is with flag 0. Returns false, leaving frame empty, when the
// envelope is empty or longer than kMaxFrameBodyLength: no receiver would take either. zlibLevel is
// zlib's compression level (-1 its default); any level gives the same format to the receiver.
bool EncodeFrame(std::string_view envelope, uint16_t clientType, std::string& frame, int zlibLevel = -1);

// Why a frame was dropped while the connection stays open.
enum class FrameDrop {
  None,
  BadFlag,      // compression flag other than 0 and 1
  Inflate,      // zlib failed, including a body that inflates beyond its uncompressed length
  BadEnvelope,  // the body is not a QZ_Net_Pack
  TooManyItems, // the envelope holds more entries than any sender puts in one frame
};

const char* FrameDropName(FrameDrop drop);

// Entries whose frame has been handled, kept for their buffers: the entries of a later frame are
// parsed into them, so that a reply's payload is not allocated and freed again on every frame. A few
// are kept, none holding a large payload.
class CEntryRecycler {
 public:
  // Takes the entries for later use and leaves the vector empty.
  void Recycle(std::vector<Net_Pack>& entries);
  // Appends an entry to entries (a kept one when there is one) and returns it.
  Net_Pack& Append(std::vector<Net_Pack>& entries);
  size_t Kept() const { return m_spare.size(); }

 private:
  std::vector<Net_Pack> m_spare;
};

// Decodes one frame body under its (already checked) header. Appends the envelope's entries in
// key order to entries and returns None, or returns why the frame is dropped (entries untouched).
// With a recycler the entries are made from the ones it keeps.
FrameDrop DecodeFrameBody(const NetFrameHeader& header, const unsigned char* body, size_t size,
                          std::vector<Net_Pack>& entries, CInflater& inflater, CEntryRecycler* recycler = nullptr);

class CFrameDecoder {
 public:
  explicit CFrameDecoder(size_t maxBodyLength = kMaxFrameBodyLength);

  // Takes the next piece of the stream and appends the entries of every frame it completes, frame
  // by frame and within a frame in key order. Bad frames (FrameDrop) are skipped. Returns false on
  // a fault of the stream itself (FrameHeaderCheck): the connection must close, and the decoder
  // takes nothing more until Reset.
  bool Feed(const void* data, size_t size, std::vector<Net_Pack>& entries);

  // Starts over, for a new connection.
  void Reset();

  // Hands back the entries of earlier frames once they are handled (in place of clearing them): the
  // next frames are parsed into them.
  void Recycle(std::vector<Net_Pack>& entries) { m_recycler.Recycle(entries); }

  FrameHeaderCheck Fault() const { return m_fault; }
  FrameDrop LastDrop() const { return m_lastDrop; }
  uint64_t FramesDecoded() const { return m_framesDecoded; }
  uint64_t FramesDropped() const { return m_framesDropped; }
  // Bytes held of an incomplete frame.
  size_t Pending() const { return m_headerHave + m_body.size(); }

 private:
  size_t TakeHeaderBytes(const unsigned char* p, size_t n);
  size_t TakeBodyBytes(const unsigned char* p, size_t n, std::vector<Net_Pack>& entries);
  void FinishFrame(const unsigned char* body, size_t size, std::vector<Net_Pack>& entries);

  size_t m_maxBodyLength;
  unsigned char m_headerBytes[kFrameHeaderSize];
  size_t m_headerHave = 0;
  bool m_inBody = false;
  NetFrameHeader m_header{};
  std::string m_body;
  CInflater m_inflater;
  CEntryRecycler m_recycler;
  FrameHeaderCheck m_fault = FrameHeaderCheck::Ok;
  FrameDrop m_lastDrop = FrameDrop::None;
  uint64_t m_framesDecoded = 0;
  uint64_t m_framesDropped = 0;
};
