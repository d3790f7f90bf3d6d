// The app scheme: every request of the web view on tvr:// is answered from the asset store.
#pragma once

#include <webkit2/webkit2.h>

namespace tvr::shell {

void register_app_scheme(WebKitWebContext* context);

}  // namespace tvr::shell
