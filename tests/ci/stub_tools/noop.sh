#!/usr/bin/env bash
# Stands in for the package installation and the module-layer check.
exit 0
