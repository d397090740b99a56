/*
 * Runs an HTTPS server on loopback. Its key and self-signed certificate are made in memory at
 * construction, and the certificate is also written as PEM so a client can be told to trust it. If
 * any set-up step fails, nothing listens, m_ctx stays null and ready() is false. A single accept
 * thread handles one connection at a time: handshake, read of the request head, a fixed answer
 * chosen by the request-line prefix, then close.
 */
#include "tests/http/LocalTlsServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "tests/http/LoopbackListener.h"

namespace {

bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  // X509_add_ext stores its own copy, so the local extension is freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  return true;
}

// A self-signed certificate for 127.0.0.1 that may serve as its own authority.
bool MakeCertificate(EVP_PKEY*& key, X509*& cert) {
  key = EVP_EC_gen("P-256");
  cert = X509_new();
  if (!key || !cert) return false;
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from an hour ago until a day ahead, so a small clock difference does not make it not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  return AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1") &&
         AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") && X509_sign(cert, key, EVP_sha256()) > 0;
}

void SendAll(SSL* ssl, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    int n = SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent));
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LocalTlsServer::LocalTlsServer(const std::string& folder, int plainPort) : m_plainPort(plainPort) {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  // The file name is appended directly to folder, so folder must end with a path separator.
  m_certFile = folder + "test-ca.pem";
  bool ok = ctx && MakeCertificate(key, cert) && SSL_CTX_use_certificate(ctx, cert) == 1 &&
            SSL_CTX_use_PrivateKey(ctx, key) == 1;
  if (ok) {
    FILE* f = std::fopen(m_certFile.c_str(), "w");
    ok = f && PEM_write_X509(f, cert) == 1;
    if (f) std::fclose(f);
  }
  // The context holds its own references to the certificate and key, so the local ones are
  // released whether or not set-up worked.
  X509_free(cert);
  EVP_PKEY_free(key);
  // On failure there is no socket and no thread; m_listen stays -1 and the destructor's checks
  // allow for that.
  if (!ok) {
    SSL_CTX_free(ctx);
    return;
  }
  m_ctx = ctx;

  m_listen = ListenOnLoopback(8, &m_port);
  m_acceptor = std::thread([this] { AcceptLoop(); });
}

LocalTlsServer::~LocalTlsServer() {
  m_stopping = true;
  if (m_acceptor.joinable()) m_acceptor.join();
  if (m_listen >= 0) ::close(m_listen);
  SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
}

std::string LocalTlsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

// One connection at a time is enough for these tests.
void LocalTlsServer::AcceptLoop() {
  while (!m_stopping) {
    pollfd p = {m_listen, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) continue;
    // A 2-second receive timeout keeps a client that never sends from holding this single-threaded
    // loop for good.
    timeval limit = {2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    Serve(fd);
    ::close(fd);
  }
}

void LocalTlsServer::Serve(int fd) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      int n = SSL_read(ssl, buffer, sizeof(buffer));
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    std::string answer;
    // rfind at position 0 is a prefix test. The trailing space keeps "GET /okay " from matching
    // /ok.
    if (request.rfind("GET /ok ", 0) == 0) {
      answer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
    } else if (request.rfind("GET /to-http ", 0) == 0) {
      // An absolute redirect down to the plain server, whose request count then shows whether a
      // client followed it.
      answer = "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(m_plainPort) +
               "/ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (request.rfind("GET /to-https ", 0) == 0) {
      // A relative Location, so it resolves back to this same https server.
      answer = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    SendAll(ssl, answer);
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}
