#pragma once

#include "link/codec.h"
#include "terminal/request.h"

// Writes a terminal request with the element codec: "<req", each attribute
// in order (text encoded), "/>".
void WriteRequest(Veld::TRequest& out, const TRequest& request);
QByteArray RequestBytes(const TRequest& request);
