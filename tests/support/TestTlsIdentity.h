#pragma once
// A server identity for tests that speak TLS: a fresh P-256 key and a
// self-signed certificate for one subject alternative name ("IP:127.0.0.1",
// "DNS:other.example"), made in memory when the object is built. No system
// store trusts it; a client trusts it only when handed certificateFile(), so a
// test can show both that a certificate is checked and that a trusted one works.
#include <string>

#include "tests/support/TempFolder.h"

typedef struct ssl_ctx_st SSL_CTX;

class TestTlsIdentity {
public:
    explicit TestTlsIdentity(const std::string& subjectAltName);
    ~TestTlsIdentity();
    TestTlsIdentity(const TestTlsIdentity&) = delete;
    TestTlsIdentity& operator=(const TestTlsIdentity&) = delete;

    // The certificate in PEM form, for a client that is to trust it.
    const std::string& certificateFile() const { return certificateFile_; }
    // A server context presenting the certificate; owned by this object.
    SSL_CTX* serverContext() const { return context_; }

private:
    TempFolder folder_;
    std::string certificateFile_;
    SSL_CTX* context_ = nullptr;
};
