# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build in BUILD_DIR under the prefix STAGING_DIR, emptied first
# so that nothing of an earlier install lingers.
file(REMOVE_RECURSE "${STAGING_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGING_DIR}"
    COMMAND_ERROR_IS_FATAL ANY)
