/*
 * Makes a throwaway TLS server identity in memory and writes only its certificate to disk, in a
 * temporary folder. The constructor generates a key, has makeCertificate build and sign a
 * certificate with it, saves that as PEM for clients, then loads both into a server context. Any
 * step that fails throws std::runtime_error, so a constructed object has both file and context.
 */
#include "tests/support/TestTlsIdentity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

void addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject, since it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // X509_add_ext stores a copy, so the extension is freed here on both paths; freeing null does
    // nothing.
    if (!extension || !X509_add_ext(certificate, extension, -1)) {
        X509_EXTENSION_free(extension);
        throw std::runtime_error("test certificate: bad extension");
    }
    X509_EXTENSION_free(extension);
}

// Self-signed and its own authority, valid from an hour ago for a day.
std::unique_ptr<X509, CertificateFree> makeCertificate(EVP_PKEY* key, const std::string& subjectAltName)
{
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    if (!certificate)
        throw std::runtime_error("test certificate: out of memory");
    X509* c = certificate.get();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Skemio test server"),
                               -1, -1, 0);
    X509_set_issuer_name(c, name);
    addExtension(c, NID_basic_constraints, "critical,CA:TRUE");
    // "hash" is computed from the public key, so X509_set_pubkey has to come first.
    addExtension(c, NID_subject_key_identifier, "hash");
    addExtension(c, NID_subject_alt_name, subjectAltName.c_str());
    // Signing comes last because the signature covers every field set above.
    if (!X509_sign(c, key, EVP_sha256()))
        throw std::runtime_error("test certificate: cannot sign");
    return certificate;
}

} // namespace

TestTlsIdentity::TestTlsIdentity(const std::string& subjectAltName)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    if (!key)
        throw std::runtime_error("test certificate: no key");
    const std::unique_ptr<X509, CertificateFree> certificate = makeCertificate(key.get(), subjectAltName);

    certificateFile_ = folder_.file("server.pem");
    FILE* file = std::fopen(certificateFile_.c_str(), "w");
    const bool written = file && PEM_write_X509(file, certificate.get());
    if (file)
        std::fclose(file);
    if (!written)
        throw std::runtime_error("test certificate: cannot write " + certificateFile_);

    // The context takes its own references, so the local key and certificate may go afterwards.
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ || SSL_CTX_use_certificate(context_, certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context_, key.get()) != 1) {
        // A throwing constructor never reaches the destructor, so the context is freed here.
        SSL_CTX_free(context_);
        throw std::runtime_error("test certificate: no server context");
    }
}

TestTlsIdentity::~TestTlsIdentity()
{
    SSL_CTX_free(context_);
}
