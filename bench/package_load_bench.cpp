// LoadPackage of large packages, each against a memcpy of the same bytes into one
// fresh buffer in the same run: loading copies every file into a buffer of its
// own, so the copy is the floor it is measured against.
//
//   build/bench/bin/package_load_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "core/install_plan.h"
#include "core/package_writer.h"

namespace touch {
namespace {

// 5,000 files of 1 to 64 KiB (most of them small, about 77 MB in all) in 50 folders.
const std::string& ManySmallFiles() {
  static const std::string bytes = [] {
    PackageSpec pkg;
    pkg.root = u"Bench";
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 5000; ++i) {
      auto size = static_cast<std::size_t>(1024 + 63 * 1024 * std::pow(u(rng), 3.5));
      std::u16string dir = u"folder" + std::u16string(1, static_cast<char16_t>(u'A' + i % 50 / 10)) +
                           std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      std::u16string name = u"file";
      for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
      pkg.AddFile(dir + u"\\" + name + u".bin", std::string(size, static_cast<char>(i)));
    }
    pkg.script.CompanyFolder(u"Bench");
    return BuildPackageBytes(pkg);
  }();
  return bytes;
}

// 20 files of 10 MiB.
const std::string& FewLargeFiles() {
  static const std::string bytes = [] {
    PackageSpec pkg;
    pkg.root = u"Bench";
    for (int i = 0; i < 20; ++i) {
      std::u16string name = u"large";
      name.push_back(static_cast<char16_t>(u'A' + i));
      pkg.AddFile(name, std::string(10 << 20, static_cast<char>(i)));
    }
    return BuildPackageBytes(pkg);
  }();
  return bytes;
}

void Load(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    InstallPlan plan;
    bool ok = LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), plan);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(plan.tree.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void Copy(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(buffer.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadPackage_5000Files(benchmark::State& s) { Load(s, ManySmallFiles()); }
void BM_Memcpy_5000Files(benchmark::State& s) { Copy(s, ManySmallFiles()); }
void BM_LoadPackage_20x10MiB(benchmark::State& s) { Load(s, FewLargeFiles()); }
void BM_Memcpy_20x10MiB(benchmark::State& s) { Copy(s, FewLargeFiles()); }

BENCHMARK(BM_LoadPackage_5000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy_5000Files)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPackage_20x10MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy_20x10MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace touch

BENCHMARK_MAIN();
