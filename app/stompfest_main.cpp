#include <cstdio>
int main() {
  std::puts("Stompfest 3D " STOMPFEST_VERSION);
  return 0;
}
