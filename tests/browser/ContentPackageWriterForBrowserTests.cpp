// The packer's writer, compiled into the browser tests so they can build the signed factory package.
#include "tools/ContentPackageWriter.cpp"
