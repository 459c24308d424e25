// The packer's writer, compiled into the core tests so they can build signed, unsigned and tampered packages.
#include "tools/ContentPackageWriter.cpp"
