#pragma once
// The publisher's side of the self-update in tests: an Ed25519 key pair of the test's own and
// the lines of the list it signs. The test installs the public half with SetClePubliqueEditeur;
// the program's check stays on.
#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QString>

#include <openssl/evp.h>

class CleTest {
public:
    CleTest() : m_cle(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~CleTest() { EVP_PKEY_free(m_cle); }
    CleTest(const CleTest &) = delete;
    CleTest &operator=(const CleTest &) = delete;

    QByteArray publique() const
    {
        QByteArray b(32, '\0');
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(m_cle, reinterpret_cast<unsigned char *>(b.data()), &n);
        return b;
    }
    QByteArray signe(const QByteArray &donnees) const
    {
        QByteArray s(64, '\0');
        size_t n = 64;
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_cle);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(s.data()), &n,
                       reinterpret_cast<const unsigned char *>(donnees.constData()), size_t(donnees.size()));
        EVP_MD_CTX_free(ctx);
        return s;
    }

private:
    EVP_PKEY *m_cle;
};

// One line of the list: the file's size and hash are those of contenu.
inline QString LigneMsjTest(const QString &nom, const QString &code, const QString &cible, const QByteArray &contenu)
{
    return nom + u' ' + code + u' ' + cible + u' ' + QString::number(contenu.size()) + u' '
           + QString::fromLatin1(QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex()) + u'\n';
}
