// daubery: the real window by default; `--headless --script FILE` runs a script.
int main(int argc, char** argv)
{
    return 0;
}
