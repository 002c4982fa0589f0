-- The messages of the voucher windows around the voucher entry that the
-- code asks for by number. 2193 is the error box of the cashier's windows
-- and of the voucher selection, the error's text in place of its "%s".

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2193, '发生错误：%s', 'LANG_MSG_MESSAGE2193');
