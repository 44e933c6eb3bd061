#!/bin/sh
wget -O 'a.fits' 'http://x/a.fits'
wget -O 'a.tbl' 'http://x/a.tbl'
