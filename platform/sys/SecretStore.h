#pragma once
// Per-user protection of small secrets (the remembered sign-in password): what the Windows build got
// from the system's per-user data protection. The bytes are sealed with AES-256-GCM under a random key
// that belongs to the user: $XDG_CONFIG_HOME/korvane/secret.key ($HOME/.config when XDG_CONFIG_HOME is
// unset), 32 bytes, mode 0600, created on first use. Another account cannot read the key, so it cannot
// unprotect the blob either; a changed blob fails to unprotect.
//
// Blob layout: version byte (1), 12-byte random nonce, cipher text (as long as the plain text),
// 16-byte tag. The version byte is authenticated with the rest.
#include <string>
#include <string_view>

// Seals `plain` into `blob`. false (blob empty) when the key cannot be read or made.
bool ProtectSecret(std::string_view plain, std::string& blob);

// Opens a blob made by ProtectSecret for the same user. false (plain empty) for a foreign, damaged or
// truncated blob, an unknown version, or when the key cannot be read.
bool UnprotectSecret(std::string_view blob, std::string& plain);

// Where the key lives; "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string GetSecretKeyPath();
