// What the commands that read packages share: reading a package file (or the
// package a setup.exe carries) from disk into memory and finding its container,
// and naming a packaged file by the relative path that finds it.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "core/package_container.h"
#include "core/package_tree.h"
#include "core/text16.h"
#include "tools/pe_resource.h"

namespace touch {

inline bool ReadPackageFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // One read of the whole file into a buffer of its size: a package may be gigabytes.
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) return false;
  out.resize(static_cast<std::size_t>(size));
  return size == 0 || static_cast<bool>(in.read(out.data(), size));
}

// Reads a package file in either form, or a setup.exe, into bytes and finds the
// container in them (unpacked when its envelope compresses it). False with why
// set when the file cannot be read, a program carries no package, or the
// envelope is damaged: it does not unpack, or its container does not match the
// digest. Whether the container itself is readable is LoadPackage's to say.
inline bool OpenPackageFile(const std::string& path, std::string& bytes, PackageContainer& container,
                            std::string& why) {
  if (!ReadPackageFile(path, bytes)) {
    why = "cannot read";
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t size = bytes.size();
  if (LooksLikeProgram(data, size)) {
    const std::uint8_t* resource = nullptr;
    std::size_t length = 0;
    if (!FindProgramResource(data, size, kPackageResourceType, kEnvelopeResourceId, resource, length) &&
        !FindProgramResource(data, size, kPackageResourceType, kPackageResourceId, resource, length)) {
      why = "the program carries no package";
      return false;
    }
    data = resource;
    size = length;
  }
  if (!container.Open(data, size)) {
    switch (container.status()) {
      case EnvelopeStatus::kWrongVersion: why = "package damaged: an envelope version this pkgtool does not know"; break;
      case EnvelopeStatus::kTruncated: why = "package damaged: the envelope is cut short"; break;
      default: why = "package damaged: the envelope does not unpack"; break;
    }
    return false;
  }
  const EnvelopeCheck check = container.Check();
  if (!check.Whole()) {
    why = "package damaged: digest " + ToUtf8(DigestText(check.expected)) + " expected, " +
          ToUtf8(DigestText(check.found)) + " found";
    return false;
  }
  return true;
}

// A root file's name, or its directory's name, a backslash and its name.
inline std::u16string RelativePathOf(const PackageFile& f) {
  return f.directory ? f.directory->name + u'\\' + f.name : f.name;
}

}  // namespace touch
