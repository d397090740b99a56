#pragma once
// Frames a hostile server would send: one envelope entry whose payload is a piece repeated many
// times, deflated as it is produced, so that a reply of tens of megabytes inflated (and a few
// kilobytes on the wire) never exists whole in the sending process.
#include <cstddef>
#include <cstdint>
#include <string>

// The whole frame (header and zlib body) of a reply entry under askType, msgType and sequence whose
// payload is `piece` repeated `count` times.
std::string RepeatedPayloadFrame(int64_t askType, int msgType, uint64_t sequence, const std::string& piece,
                                 size_t count);

// The peak resident size of this process, in MiB: since the start, or since the last ResetPeakRss.
long PeakRssMiB();
// The present resident size, in MiB.
long RssMiB();
// Starts a new peak at the present resident size (false where the kernel does not offer it).
bool ResetPeakRss();
