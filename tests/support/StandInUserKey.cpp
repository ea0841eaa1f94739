// Implementation of the stand-in for HKEY_CURRENT_USER.
#include "StandInUserKey.h"

namespace tvixtest {

bool StandInUserKey::Redirect(const char* path) {
    path_ = path;
    RegDeleteTreeA(HKEY_CURRENT_USER, path);
    return RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, 0, 0, KEY_ALL_ACCESS, 0, &root_, 0) ==
               ERROR_SUCCESS &&
           RegOverridePredefKey(HKEY_CURRENT_USER, root_) == ERROR_SUCCESS;
}

StandInUserKey::~StandInUserKey() {
    if (!path_) return;
    RegOverridePredefKey(HKEY_CURRENT_USER, 0);
    if (root_) RegCloseKey(root_);
    RegDeleteTreeA(HKEY_CURRENT_USER, path_);
    RegDeleteKeyA(HKEY_CURRENT_USER, path_);
}

} // namespace tvixtest
