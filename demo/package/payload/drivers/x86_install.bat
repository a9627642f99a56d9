@echo off
rem x86_install of the sample driver
exit /b 0
