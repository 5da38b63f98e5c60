printf 'Short DIZ\r\n' > FILE_ID.DIZ
