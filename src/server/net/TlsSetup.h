#pragma once

#include <QtCore/QString>
#include <QtNetwork/QSslConfiguration>

namespace ledra::server {

// The server side of TLS: the configured certificate and key, or a
// self-signed pair made on first start (key file readable by its owner
// only). Throws std::runtime_error with the reason when neither works.
QSslConfiguration serverTlsConfiguration(const QString& certificateFile, const QString& keyFile);

// Makes a new self-signed certificate (EC P-256, ten years) for commonName.
void createSelfSignedCertificate(const QString& certificateFile, const QString& keyFile, const QString& commonName);

} // namespace ledra::server
