#pragma once
// The catalogue layer's logging category ("vorn.catalogo"), for what its updates handle without
// reaching the user.

#include "plataforma/base/Trazas.h"

Q_DECLARE_LOGGING_CATEGORY(lcCatalogo)
