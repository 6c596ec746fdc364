ir-ctl -S sony12:0x10015 # KEY_POWER
ir-ctl -S sony15:0xa4003a # Input
ir-ctl -S sony20:0x1ae215 # Menu # 2
ir-ctl -S sony12:0x1f007f
