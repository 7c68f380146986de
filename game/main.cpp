#include <cstdio>

int main()
{
    std::puts("Tovsholt: the engine layer is being built; no window yet.");
    return 0;
}
